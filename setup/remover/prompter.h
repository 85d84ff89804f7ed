#pragma once

#include <string>

namespace vy::setup {

// How the remover speaks to the user: message boxes on a desktop, the terminal otherwise.
// Texts are UTF-8. Every question's safe answer is "no": a closed box or no answer says no.
class Prompter {
 public:
  virtual ~Prompter() = default;
  // A warning with OK and Cancel; true for OK.
  virtual bool confirm(const std::string& question) = 0;
  virtual void tell(const std::string& message, bool problem) = 0;
};

// Questions on standard output, answered with a line on standard input ("y" or "yes" for yes);
// messages on standard output, problems on standard error.
class TerminalPrompter final : public Prompter {
 public:
  bool confirm(const std::string& question) override;
  void tell(const std::string& message, bool problem) override;
};

// Modal message boxes captioned "Dude"; needs a QApplication.
class BoxPrompter final : public Prompter {
 public:
  bool confirm(const std::string& question) override;
  void tell(const std::string& message, bool problem) override;
};

}  // namespace vy::setup
