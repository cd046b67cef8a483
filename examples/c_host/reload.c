/* A host written in C that binds the control's library at run time: it loads libRyx32.so, makes a
 * control, writes a table and reads it back, lets everything go and unloads the library; then does
 * it all again, so that the module's start follows its exit in one process. The library's path is
 * the first argument. The exit status is 0 when every step did what it should. */
#define _POSIX_C_SOURCE 200809L

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "ryx32.h"

typedef HRESULT (*GetClassObjectProc)(REFCLSID clsid, REFIID iid, void** object);
typedef HRESULT (*CanUnloadNowProc)(void);
typedef int16_t (*InsertTableProc)(RyxCtrlRef ref, int16_t rows, int16_t cells);
typedef int16_t (*TableRowsProc)(RyxCtrlRef ref);

static int failures = 0;

static void Check(int ok, int round, const char* what) {
    if (!ok) {
        fprintf(stderr, "c_host_reload: round %d: %s\n", round, what);
        ++failures;
    }
}

/* A C function of the library; NULL (and a failure) when it does not export it. */
static void* Entry(void* library, const char* name, int round) {
    void* entry = dlsym(library, name);
    Check(entry != NULL, round, name);
    return entry;
}

static void Round(const char* path, int round) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    GetClassObjectProc getClassObject;
    CanUnloadNowProc canUnloadNow;
    InsertTableProc insertTable;
    TableRowsProc tableRows;
    IClassFactory* factory = NULL;
    IDispatch* control = NULL;
    IPersistPropertyBag* persist = NULL;
    if (library == NULL) {
        Check(0, round, dlerror());
        return;
    }
    /* Function pointers are copied out of dlsym's object pointers, as C99 allows. */
    *(void**)&getClassObject = Entry(library, "DllGetClassObject", round);
    *(void**)&canUnloadNow = Entry(library, "DllCanUnloadNow", round);
    *(void**)&insertTable = Entry(library, "RYX_INSERTTABLE", round);
    *(void**)&tableRows = Entry(library, "RYX_TABLEROWS", round);
    if (getClassObject != NULL && canUnloadNow != NULL && insertTable != NULL && tableRows != NULL &&
        getClassObject(&CLSID_Ryx32, &IID_IClassFactory, (void**)&factory) == S_OK) {
        if (factory->lpVtbl->CreateInstance(factory, NULL, &IID_IDispatch, (void**)&control) == S_OK &&
            control->lpVtbl->QueryInterface(control, &IID_IPersistPropertyBag, (void**)&persist) == S_OK) {
            Check(persist->lpVtbl->InitNew(persist) == S_OK, round, "InitNew");
            persist->lpVtbl->Release(persist);
            Check(insertTable(&control, 3, 2) == 0, round, "RYX_INSERTTABLE");
            Check(tableRows(&control) == 3, round, "RYX_TABLEROWS");
        } else {
            Check(0, round, "a control");
        }
        if (control != NULL) control->lpVtbl->Release(control);
        factory->lpVtbl->Release(factory);
        Check(canUnloadNow() == S_OK, round, "the server is unused once every object is released");
    } else {
        Check(0, round, "a class factory");
    }
    Check(dlclose(library) == 0, round, "dlclose");
    Check(dlopen(path, RTLD_NOW | RTLD_NOLOAD) == NULL, round, "the library was unloaded");
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: c_host_reload <path of libRyx32.so>\n");
        return 2;
    }
    Round(argv[1], 1);
    Round(argv[1], 2);
    return failures == 0 ? 0 : 1;
}
