#pragma once

namespace velomi::test {

// Makes the running test fail when the layout reports a required constraint it could not
// satisfy, so no screen can ship a layout conflict. Installed once by the test main.
void installLayoutConflictCheck();

// Lets a test that provokes conflicts on purpose (the solver's own tests) run without failing.
class AllowLayoutConflicts {
public:
    AllowLayoutConflicts();
    ~AllowLayoutConflicts();
    AllowLayoutConflicts(const AllowLayoutConflicts&) = delete;
    AllowLayoutConflicts& operator=(const AllowLayoutConflicts&) = delete;
};

} // namespace velomi::test
