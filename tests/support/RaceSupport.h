#pragma once

#include "CliRunner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the tests of programs meeting on one file share: real corvane-cli processes started at
// the same moment, a company file made the way a clerk's script would make it, and the number
// of rounds (CORVANE_RACE_ROUNDS for a longer soak by hand).
namespace Race {

// The number of rounds: CORVANE_RACE_ROUNDS when set, else `fallback`.
int Rounds(int fallback);
// A number from the environment (a soak's rounds, a seed to repeat), else `fallback`.
int EnvNumber(const char *name, int fallback);

// Runs every command line at once, each as its own corvane-cli process on `db`, and waits
// for all of them.
std::vector<CliRun> RunTogether(const QString &db, const std::vector<QStringList> &commands);

// Runs `work` on one thread per entry at once and waits for all of them.
void InParallel(int threads, const std::function<void(int thread)> &work);

// A new company file made through corvane-cli: department 0001 and `employees` Chinese staff
// E0000, E0001, … in it. False (with the reason printed) when a step failed.
bool MakeCompanyFile(const QString &path, int employees);
// The same on any database location (a server's URL too), the staff list written to `list`.
bool MakeCompany(const QString &path, const QString &list, int employees);

// A text file of wages for every employee of MakeCompanyFile: 基本工资 = 3000 + 10 × n for E<n>.
QString WriteWagesFile(const QString &path, int employees);

// `wage import` of that file for March 2005, overwriting the draft.
QStringList ImportMarch(const QString &wagesFile);

} // namespace Race
