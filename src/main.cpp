#include <cstdio>

#include "directory_lock.h"
#include "run_shape.h"
#include "trajectory_file.h"
#include "twostars.h"
#include "twostars_command.h"

int main(int argc, char** argv) {
  // Arguments only ever ask for help or the version, and touch no file.
  if (argc > 1) return answerArguments(kTwostarsCommand, argc, argv);

  // Held until the run ends.
  const DirectoryLock lock = DirectoryLock::forWriting(".");
  if (lock.status() == LockStatus::heldByAnotherRun) {
    std::fprintf(stderr, "twostars: another run is writing in this directory\n");
    return 1;
  }
  if (lock.status() == LockStatus::heldByAReader) {
    std::fprintf(stderr, "twostars: twostars-check or twostars-plot is reading this directory\n");
    return 1;
  }

  for (const RunFile& file : kTrajectoryFiles) emptyTrajectoryFile(file.name);

  // The whole system, under the name the system's interface gives it.
  TWOSTARS planet;
  planet.Verle();

  return anyTrajectoryFileFailed() ? 1 : 0;
}
