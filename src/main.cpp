#include <cstdio>

#include "run_lock.h"
#include "trajectory_file.h"
#include "twostars.h"
#include "twostars_command.h"

int main(int argc, char** argv) {
  // Arguments only ever ask for help or the version, and touch no file.
  if (argc > 1) return answerArguments(kTwostarsCommand, argc, argv);

  if (lockWorkingDirectory() == RunLock::heldByAnotherRun) {
    std::fprintf(stderr, "twostars: another run is writing in this directory\n");
    return 1;
  }

  emptyTrajectoryFile("Star1.txt");
  emptyTrajectoryFile("Star2.txt");
  emptyTrajectoryFile("Planet.txt");

  TWOSTARS planet;
  planet.Verle();

  return anyTrajectoryFileFailed() ? 1 : 0;
}
