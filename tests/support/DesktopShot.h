#pragma once
// Runs the desktop program into `dir` (its data folder `dir`/data, its output `dir`/out.txt) so
// that it writes a screenshot of its last frame to `dir`/shot.png, and reads that picture back.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/desktop/PngWriter.h"

/// An empty folder under the build's render output, named by `relative` (a test's own pictures).
inline std::filesystem::path FreshShotFolder(const std::filesystem::path& relative) {
  const std::filesystem::path dir = std::filesystem::path(AGEFORGE_BINARY_DIR) / "render" / relative;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline bool ShootDesktop(const std::filesystem::path& dir, const std::string& arguments, engine::Bitmap& image,
                         std::string& why) {
  const std::filesystem::path shot = dir / "shot.png";
  const std::string command = "'" AGEFORGE_BINARY_DIR "/app/desktop/ageforge' --data-dir '" + (dir / "data").string() +
                              "' --screenshot '" + shot.string() + "' " + arguments + " >'" + (dir / "out.txt").string() +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "the program failed; see " + (dir / "out.txt").string();
    return false;
  }
  return engine::ReadPng(shot.string(), image, why);
}
