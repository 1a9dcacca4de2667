#pragma once
// The checks over a scanned project, one family each. All run with the
// project's folder as the current directory.

#include "checker/finding.h"
#include "checker/project_scan.h"

namespace zm::checker {

// Numbering gaps, files that do not load or paint, sizes, letter case.
void CheckPictures(const ProjectScan& scan, Findings& out);
// zelomar.ini itself: missing, sections and keys never read, duplicates.
void CheckConfigLayout(const ProjectScan& scan, Findings& out);
// Rectangles, overlaps and quit flags of every hotspot the runner reads.
void CheckHotspots(const ProjectScan& scan, Findings& out);
// Menu changes and launches.
void CheckActions(const ProjectScan& scan, Findings& out);
// Menus no path of clicks from menu 1 reaches, and menus with no way on.
void CheckReachability(const ProjectScan& scan, Findings& out);
// The sounds and the other settings.
void CheckSettings(const ProjectScan& scan, Findings& out);
// Names a medium on FAT or Windows cannot hold, or holds as one.
void CheckMediumNames(const ProjectScan& scan, Findings& out);

}  // namespace zm::checker
