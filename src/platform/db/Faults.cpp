#include "platform/db/Faults.h"

#include <sqlite3.h>

namespace platform::db::faults {

namespace {

Hook& currentHook()
{
    static Hook hook;
    return hook;
}

// A file system layer in front of the engine's own: every file it opens is
// wrapped, and writes, truncations, syncs and deletions ask the hook first.
sqlite3_vfs* g_system = nullptr;
sqlite3_vfs g_layer;

struct HookedFile {
    sqlite3_file base;
    sqlite3_file* real;  // the system's file, in the memory right behind this one
    const char* path;    // valid until the file is closed; null for nameless temporary files
};

sqlite3_file* real(sqlite3_file* file)
{
    return reinterpret_cast<HookedFile*>(file)->real;
}

int ask(Operation operation, const char* path)
{
    const Hook& hook = currentHook();
    if (!hook)
        return SQLITE_OK;
    return hook(operation, path ? QString::fromUtf8(path) : QString());
}

int fileClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    if (const int rc = ask(Operation::Write, reinterpret_cast<HookedFile*>(f)->path); rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (const int rc = ask(Operation::Truncate, reinterpret_cast<HookedFile*>(f)->path); rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags)
{
    if (const int rc = ask(Operation::Sync, reinterpret_cast<HookedFile*>(f)->path); rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); }
int fileUnlock(sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); }
int fileCheckReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, p);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** p)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, p);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return real(f)->pMethods->xUnfetch(real(f), offset, p); }

// The system's files have every method of version 3 (shared memory for the
// write-ahead log, memory-mapped reads); the layer passes them all on.
const sqlite3_io_methods kMethods = {
    3,           fileClose,   fileRead,       fileWrite,       fileTruncate,       fileSync,
    fileSize,    fileLock,    fileUnlock,     fileCheckReserved, fileControl,      fileSectorSize,
    fileDevice,  fileShmMap,  fileShmLock,    fileShmBarrier,  fileShmUnmap,       fileFetch,
    fileUnfetch,
};

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* hooked = reinterpret_cast<HookedFile*>(file);
    hooked->real = reinterpret_cast<sqlite3_file*>(hooked + 1);
    hooked->path = name;
    const int rc = g_system->xOpen(g_system, name, hooked->real, flags, outFlags);
    // The engine closes a file whose methods are set, even after a failure.
    file->pMethods = hooked->real->pMethods ? &kMethods : nullptr;
    return rc;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    if (const int rc = ask(Operation::Delete, name); rc != SQLITE_OK)
        return rc;
    return g_system->xDelete(g_system, name, syncDir);
}

void installLayer()
{
    if (g_system)
        return;
    g_system = sqlite3_vfs_find(nullptr);
    // Everything but opening and deleting files is the system's own; its
    // functions read only the fields copied here.
    g_layer = *g_system;
    g_layer.szOsFile = static_cast<int>(sizeof(HookedFile)) + g_system->szOsFile;
    g_layer.zName = "kvq-faults";
    g_layer.pNext = nullptr;
    g_layer.xOpen = layerOpen;
    g_layer.xDelete = layerDelete;
    sqlite3_vfs_register(&g_layer, 1);
}

}  // namespace

int check(Operation operation, const QString& path)
{
    const Hook& hook = currentHook();
    return hook ? hook(operation, path) : SQLITE_OK;
}

void setHook(Hook hook)
{
    if (hook)
        installLayer();
    currentHook() = std::move(hook);
}

}  // namespace platform::db::faults
