#pragma once

#include <string>

// What the Wine bitmap tests share: each defines RunChecks, which the one main
// (WineTestMain.cpp) runs with GDI+ started, and reports each check through Check. The
// closing line counts them; a test that checks nothing fails.
void RunChecks();

void Check(bool ok, const std::string& what);
