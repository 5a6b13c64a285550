#pragma once
// Open-file-description locks (fcntl F_OFD_*) over a whole file: held per open file
// description, so two opens in one program exclude each other as two programs do, and
// released by the system when the holder dies.

// One attempt at the exclusive lock: 1 locked, 0 held by another, -1 failed (errno).
int TryWriteLock(int fd);
// Whether another open file description holds a lock on the file open on `fd`.
bool LockedElsewhere(int fd);
