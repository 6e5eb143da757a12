#pragma once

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

}  // namespace apptest
