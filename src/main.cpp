#include "trajectory_file.h"
#include "twostars.h"

int main() {
  emptyTrajectoryFile("Star1.txt");
  emptyTrajectoryFile("Star2.txt");
  emptyTrajectoryFile("Planet.txt");

  TWOSTARS planet;
  planet.Verle();

  return anyTrajectoryFileFailed() ? 1 : 0;
}
