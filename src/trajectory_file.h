// Trajectory files on disk. A file is emptied once and from then on only
// appended to, one record per open, write and close, so that at any moment it
// holds every record written so far.
//
// A record is in a file whole or not at all: when a write stores only part
// of it, or fails after storing part, the file is cut back to the length it
// had before. A write that a signal interrupts is resumed.
//
// A file that cannot be emptied, opened, written or closed does not stop the
// run. Its first failure is reported on standard error as
// "twostars: cannot write NAME: REASON", with the system's reason, and from
// then on the file is left as it is: it keeps the whole records before the
// failure and no later ones, since a record after a missing one would stand
// at another record's time.
//
// File names are remembered by pointer for that purpose, so a name must stay
// valid for the rest of the process, as a string literal does.
#pragma once

void emptyTrajectoryFile(const char* filename);
void appendTrajectoryRecord(const char* filename, double x, double y, double z);

// Whether any trajectory file has failed in this process.
bool anyTrajectoryFileFailed();
