#include "trajectory_file.h"
#include "twostars.h"
#include "twostars_command.h"

int main(int argc, char** argv) {
  // Arguments only ever ask for help or the version, and touch no file.
  if (argc > 1) return answerArguments(kTwostarsCommand, argc, argv);

  emptyTrajectoryFile("Star1.txt");
  emptyTrajectoryFile("Star2.txt");
  emptyTrajectoryFile("Planet.txt");

  TWOSTARS planet;
  planet.Verle();

  return anyTrajectoryFileFailed() ? 1 : 0;
}
