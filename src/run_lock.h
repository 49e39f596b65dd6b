// One run per directory. A run takes an exclusive lock on its working
// directory before it empties anything; the operating system holds it for
// the process and releases it when the process ends, however it ends, even
// by SIGKILL. It leaves no file behind: on POSIX systems it is flock(2) on
// the directory itself, on Windows a named mutex for the directory's full
// path.
#pragma once

enum class RunLock {
  taken,
  heldByAnotherRun,
  // The directory cannot be locked here, for instance on a file system
  // without locks; the run goes on unguarded, as before there were locks.
  unavailable,
};

// Takes the lock for the rest of the process.
RunLock lockWorkingDirectory();
