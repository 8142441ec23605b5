// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace winnow::testing {

// An SQLite VFS over the default one whose file writes fail, with a chosen error, once a
// number of them has gone through: a full disk or a failing device at any moment of a
// recording. Registered under its name while it lives; not the default.
class FailingVfs {
public:
    // Starts from a copy of the default VFS, so whatever is not replaced here, such as deleting
    // files or telling the time, still runs the default's functions. SQLite keeps pointers to
    // m_vfs and to the name inside m_name, so the object must stay where it is while registered.
    explicit FailingVfs(std::string name)
        : m_name(std::move(name)) {
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real;
        m_vfs.zName = m_name.c_str();
        // SQLite allocates this many bytes for a file before it calls xOpen: room for File and,
        // right behind it, for the default VFS's own file object.
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
        m_vfs.pAppData = this;
        m_vfs.xOpen = open;
        m_vfs.pNext = nullptr;
        sqlite3_vfs_register(&m_vfs, 0);
    }
    // Connections opened through this VFS must be closed first, as their files use m_methods and
    // the counters of this object.
    ~FailingVfs() { sqlite3_vfs_unregister(&m_vfs); }
    FailingVfs(const FailingVfs &) = delete;
    FailingVfs &operator=(const FailingVfs &) = delete;

    const char *name() const { return m_name.c_str(); }

    // Lets count more writes through, then fails every later one with error (an
    // SQLITE_IOERR_* or SQLITE_FULL); a negative count lets every write through.
    void failWritesAfter(int count, int error = SQLITE_FULL) {
        // The error is stored before the count, so a write on another thread that meets the new
        // limit also finds the new error.
        m_error = error;
        m_writesLeft = count;
    }
    // Counts attempted writes, including those that were made to fail.
    int writes() const { return m_writes; }
    bool failed() const { return m_failed; }

private:
    // base has to stay the first member: SQLite knows the file by a sqlite3_file pointer, which
    // of() casts back to File.
    struct File {
        sqlite3_file base;
        FailingVfs *owner;
        sqlite3_file *real;
    };

    static File *of(sqlite3_file *file) { return reinterpret_cast<File *>(file); }
    static sqlite3_file *real(sqlite3_file *file) { return of(file)->real; }

    static int open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags,
                    int *outFlags) {
        auto *self = static_cast<FailingVfs *>(vfs->pAppData);
        File *wrapped = of(file);
        wrapped->owner = self;
        wrapped->real = reinterpret_cast<sqlite3_file *>(wrapped + 1);
        // If the real xOpen fails without setting pMethods, the test below then reads null and not
        // leftover memory.
        std::memset(wrapped->real, 0, static_cast<std::size_t>(self->m_real->szOsFile));
        // The default VFS is handed itself and not the copy, whose pAppData and szOsFile were
        // changed for this class.
        const int result = self->m_real->xOpen(self->m_real, name, wrapped->real, flags, outFlags);
        // SQLite calls xClose on a file with methods even when opening it failed, so this pointer
        // is null exactly when the real file's is.
        wrapped->base.pMethods =
            wrapped->real->pMethods ? &self->methodsFor(*wrapped->real) : nullptr;
        return result;
    }

    // Fills one method table that the files of this VFS share, anew at each open. Sharing works
    // because the functions find the real file, and its methods, through the file they are given.
    const sqlite3_io_methods &methodsFor(const sqlite3_file &realFile) {
        m_methods = *realFile.pMethods;
        m_realMethods = realFile.pMethods;
        m_methods.xClose = [](sqlite3_file *file) {
            return real(file)->pMethods->xClose(real(file));
        };
        m_methods.xRead = [](sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset) {
            return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
        };
        m_methods.xWrite = [](sqlite3_file *file, const void *buffer, int amount,
                              sqlite3_int64 offset) {
            FailingVfs *self = of(file)->owner;
            ++self->m_writes;
            // After failWritesAfter(2) two writes take the count to 1 and then 0, and the third
            // fails. That test has lowered the count to -1, which would mean no limit, so it is
            // put back to 0 and later writes fail too. A negative count ends the condition before
            // the decrement.
            if (self->m_writesLeft >= 0 && self->m_writesLeft-- == 0) {
                self->m_writesLeft = 0;
                self->m_failed = true;
                return self->m_error.load();
            }
            return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
        };
        m_methods.xTruncate = [](sqlite3_file *file, sqlite3_int64 size) {
            return real(file)->pMethods->xTruncate(real(file), size);
        };
        m_methods.xSync = [](sqlite3_file *file, int flags) {
            return real(file)->pMethods->xSync(real(file), flags);
        };
        m_methods.xFileSize = [](sqlite3_file *file, sqlite3_int64 *size) {
            return real(file)->pMethods->xFileSize(real(file), size);
        };
        m_methods.xLock = [](sqlite3_file *file, int lock) {
            return real(file)->pMethods->xLock(real(file), lock);
        };
        m_methods.xUnlock = [](sqlite3_file *file, int lock) {
            return real(file)->pMethods->xUnlock(real(file), lock);
        };
        m_methods.xCheckReservedLock = [](sqlite3_file *file, int *out) {
            return real(file)->pMethods->xCheckReservedLock(real(file), out);
        };
        m_methods.xFileControl = [](sqlite3_file *file, int operation, void *argument) {
            return real(file)->pMethods->xFileControl(real(file), operation, argument);
        };
        m_methods.xSectorSize = [](sqlite3_file *file) {
            return real(file)->pMethods->xSectorSize(real(file));
        };
        m_methods.xDeviceCharacteristics = [](sqlite3_file *file) {
            return real(file)->pMethods->xDeviceCharacteristics(real(file));
        };
        // In WAL mode the index is changed directly in this shared memory, so those changes are
        // neither counted nor failed.
        m_methods.xShmMap = [](sqlite3_file *file, int region, int size, int extend,
                               void volatile **memory) {
            return real(file)->pMethods->xShmMap(real(file), region, size, extend, memory);
        };
        m_methods.xShmLock = [](sqlite3_file *file, int offset, int count, int flags) {
            return real(file)->pMethods->xShmLock(real(file), offset, count, flags);
        };
        m_methods.xShmBarrier = [](sqlite3_file *file) {
            real(file)->pMethods->xShmBarrier(real(file));
        };
        m_methods.xShmUnmap = [](sqlite3_file *file, int deleteFlag) {
            return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
        };
        // Memory-mapped reads would bypass xRead but not xWrite; they are left off.
        m_methods.iVersion = 2;
        m_methods.xFetch = nullptr;
        m_methods.xUnfetch = nullptr;
        return m_methods;
    }

    std::string m_name;
    sqlite3_vfs *m_real = nullptr;
    sqlite3_vfs m_vfs{};
    sqlite3_io_methods m_methods{};
    const sqlite3_io_methods *m_realMethods = nullptr;
    // -1 sets no limit. These four are atomic so that a test can set the limit and read the
    // results while another thread writes.
    std::atomic<int> m_writesLeft{-1};
    std::atomic<int> m_error{SQLITE_FULL};
    std::atomic<int> m_writes{0};
    std::atomic<bool> m_failed{false};
};

} // namespace winnow::testing
