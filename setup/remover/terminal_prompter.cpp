/*
 * Asks and reports on the terminal, one line of input per question. Anything but a clear yes
 * counts as no.
 */
#include <algorithm>
#include <cctype>
#include <iostream>

#include "prompter.h"

namespace vy::setup {

bool TerminalPrompter::confirm(const std::string& question) {
  std::cout << question << " [y/N] " << std::flush;
  std::string answer;
  // At end of input no newline was typed, so one is printed to finish the prompt's line.
  if (!std::getline(std::cin, answer)) {
    std::cout << '\n';
    return false;
  }
  // Blanks are dropped and case is folded, so " Yes " becomes "yes". The unsigned char parameter
  // matters because isspace and tolower are undefined for negative values.
  answer.erase(std::remove_if(answer.begin(), answer.end(), [](unsigned char c) { return std::isspace(c); }),
               answer.end());
  std::transform(answer.begin(), answer.end(), answer.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return answer == "y" || answer == "yes";
}

void TerminalPrompter::tell(const std::string& message, bool problem) {
  (problem ? std::cerr : std::cout) << message << std::endl;
}

}  // namespace vy::setup
