#pragma once
// The program's own file and the files that live beside it ("Veltrin" -> "Veltrin.cfg").
#include <QString>

QString ProgramFileName(); // full path of the running program
QString ProgramFolder();   // its folder, without a trailing slash
// The program's full path with its extension replaced by (or, having none, extended by)
// the given one, which includes its point: ".cfg", ".log", ".ini".
QString ProgramFileWithExtension(const QString &extension);
// Tests that are not the program itself set the path the helpers answer with; an empty
// text goes back to the running program's path.
void SetProgramFileName(const QString &fileName);
