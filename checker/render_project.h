#pragma once
// The project as pictures: OUTDIR/menuN.png for every menu the runner
// shows, each hotspot outlined and numbered, and OUTDIR/index.html with all
// menus, a table of their hotspots and the findings beside what they are
// about.

#include <string>

#include "checker/check_project.h"

namespace zm::checker {

// `folder` is the name the findings use for the project's folder. False,
// with `error` saying why, when a file cannot be written.
bool RenderProject(const std::string& folder, const CheckResult& result, const std::string& outdir,
                   std::string& error);

}  // namespace zm::checker
