# Places the default catalogue file and the scenario files of the built-in works beside
# the program, so that a fresh start has works to choose from. The files are made by the
# program's own scenario writer: build catalogue-export and run
#   build/bin/catalogue-export resources
set(VELTRIN_CATALOGUE_SOURCE ${CMAKE_CURRENT_LIST_DIR})
file(GLOB veltrin_scenario_files CONFIGURE_DEPENDS RELATIVE ${VELTRIN_CATALOGUE_SOURCE}
  ${VELTRIN_CATALOGUE_SOURCE}/scenario/*.ini)
set(veltrin_catalogue_outputs)
foreach(file experiments.txt ${veltrin_scenario_files})
  add_custom_command(OUTPUT ${VELTRIN_BIN_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELTRIN_CATALOGUE_SOURCE}/${file} ${VELTRIN_BIN_DIR}/${file}
    DEPENDS ${VELTRIN_CATALOGUE_SOURCE}/${file}
    COMMENT "Placing ${file} beside the program")
  list(APPEND veltrin_catalogue_outputs ${VELTRIN_BIN_DIR}/${file})
endforeach()
add_custom_target(veltrin_catalogue_files ALL DEPENDS ${veltrin_catalogue_outputs})
add_dependencies(veltrin_catalogue veltrin_catalogue_files)
