// The whole content of a file as bytes in a string (empty when it cannot be
// read), for the tests that read what a program wrote.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
