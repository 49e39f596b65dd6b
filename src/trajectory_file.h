// Trajectory files on disk. A file is emptied once and from then on only
// appended to, one record per open, write and close, so that at any moment it
// holds every record written so far.
//
// A file that cannot be emptied, opened, written or closed does not stop the
// run: its record is dropped, and the file's first failure is reported on
// standard error as "twostars: cannot write NAME: REASON", with the system's
// reason. Later failures of the same file are not reported again.
//
// File names are remembered by pointer for that purpose, so a name must stay
// valid for the rest of the process, as a string literal does.
#pragma once

void emptyTrajectoryFile(const char* filename);
void appendTrajectoryRecord(const char* filename, double x, double y, double z);

// Whether any trajectory file has failed in this process.
bool anyTrajectoryFileFailed();
