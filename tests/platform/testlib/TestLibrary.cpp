// Loaded at run time by the tests of DynamicLibrary.
extern "C" __attribute__((visibility("default"))) int veltrin_test_add(int a, int b)
{
    return a + b;
}
