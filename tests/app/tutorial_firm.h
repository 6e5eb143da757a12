#pragma once

// The sample firm as the window tests start the program on it, and the
// script that opens its Transactions List.

#include "records/options.h"
#include "tests/fixtures/temp_dir.h"

namespace apptest {

// The sample firm in the current directory, with its start-up text, whose
// window (the Getting Started Tutorial) opens maximized.
inline void WriteSampleFirmWithTutorial() {
    fixtures::TempDataDir::CopySampleFirm();
    records::Options options = records::Rdopts();
    records::SetOption(options, records::Opt::kStartupTutorial, 1);
    records::Wropts(options);
}

// Opens the Transactions List of SMITH1 from 01/01/98 through the
// Transaction Editor.
inline constexpr char kOpenSmith1Transactions[] = R"(
menu "Transactions/Transaction Editor"
dialog 122
  select 1148 "SMITH1"
  set 1149 "01/01/98"
  click 1000
closed
child-active "Transactions List"
)";

}  // namespace apptest
