// What a shared library exports: the names of its defined dynamic symbols, read with nm.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

inline std::vector<std::string> ExportedSymbols(const std::string& library) {
  std::vector<std::string> symbols;
  FILE* nm = popen(("nm -D --defined-only " + library).c_str(), "r");
  if (!nm) return symbols;
  char line[512];
  while (fgets(line, sizeof line, nm)) {
    std::string symbol(line);
    symbol = symbol.substr(symbol.rfind(' ') + 1);
    if (!symbol.empty() && symbol.back() == '\n') symbol.pop_back();
    symbols.push_back(symbol);
  }
  pclose(nm);
  return symbols;
}
