/*
 * Writes one PNG per menu and an HTML page that ties them together. A Page object sorts the
 * findings once and indexes them by menu and hotspot; the outline colours in the pictures and the
 * lists in the page both come from that index. Hotspot numbers, link targets and image names are
 * each made by one shared helper, so pictures, click areas and table rows agree.
 */
#include "checker/render_project.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "base/utf8_path.h"
#include "checker/menu_render.h"
#include "checker/png_file.h"
#include "project/hotspot_action.h"
#include "project/rect_text.h"

namespace zm::checker {

namespace {

// Works character by character, so an ampersand it has written itself is not escaped again: a<b
// becomes a&lt;b. Markup must be added after this call, never before.
std::string Html(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Serves both as the file name written and as the image source in the page, which lies in the same
// folder.
std::string ImageName(int32_t menu) {
  return "menu" + std::to_string(menu) + ".png";
}

// Used as the section's id, as the link target and, with "-map" added, as the name of the image
// map.
std::string Anchor(int32_t menu) {
  return "menu" + std::to_string(menu);
}

const char* SeverityWord(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      break;
  }
  return "note";
}

// Findings by the menu and hotspot they are about; hotspot 0 for the menu
// itself, menu 0 for the project.
using FindingIndex = std::map<std::pair<int32_t, int32_t>, std::vector<const Finding*>>;

// The index points into `findings`, so that vector must outlive it unchanged. With 3 menus shown,
// a finding about menu 5, hotspot 2 goes under (0, 0), as no section of the page could hold it.
FindingIndex IndexFindings(const std::vector<Finding>& findings, int32_t shownMenus) {
  FindingIndex index;
  for (const Finding& f : findings) {
    const bool shown = f.where.menu >= 1 && f.where.menu <= shownMenus;
    index[shown ? std::make_pair(f.where.menu, f.where.hotspot) : std::make_pair(0, 0)].push_back(
        &f);
  }
  return index;
}

// Null means that nothing was found about the hotspot. One error anywhere in the list outweighs
// the rest.
Pixel OutlineColour(const std::vector<const Finding*>* findings) {
  if (findings == nullptr) return kOutlineClean;
  for (const Finding* f : *findings)
    if (f->severity == Severity::kError) return kOutlineError;
  return kOutlineWarning;
}

// The hotspots a menu has in zelomar.ini as the runner reads it.
std::vector<int32_t> ListedHotspots(const ProjectScan& scan, int32_t menu) {
  std::vector<int32_t> listed;
  if (menu > scan.menusRead) return listed;
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    const HotspotLines& lines = scan.Lines(menu, h);
    // Any one of the three entries is enough, so a hotspot with an action but no rectangle still
    // gets a table row.
    if (lines.rect != nullptr || lines.action != nullptr || lines.quit != nullptr)
      listed.push_back(h);
  }
  return listed;
}

std::string FindingList(const std::vector<const Finding*>* findings, const std::string& folder) {
  if (findings == nullptr) return "";
  std::string html;
  for (const Finding* f : *findings)
    html += "<li class=\"" + std::string(SeverityWord(f->severity)) + "\">" +
            Html(FormatFinding(folder, *f)) + "</li>";
  return html.empty() ? html : "<ul>" + html + "</ul>";
}

// Holds references to the folder name and the scan, which must outlive it. It should not be
// copied: the copied index would still point into the first object's findings.
class Page {
 public:
  Page(const std::string& folder, const CheckResult& result)
      : folder_(folder),
        scan_(*result.scan),
        findings_(result.findings.Sorted()),
        index_(IndexFindings(findings_, scan_.menus.found)) {}

  const std::vector<const Finding*>* About(int32_t menu, int32_t hotspot) const {
    auto it = index_.find({menu, hotspot});
    return it == index_.end() ? nullptr : &it->second;
  }

  std::vector<HotspotMark> Marks(int32_t menu) const {
    std::vector<HotspotMark> marks;
    for (int32_t h : ListedHotspots(scan_, menu)) {
      const Rect rect = scan_.model->GetHotspot(menu, h).rect;
      // A rectangle of four zeros has nothing to outline. An inverted one is kept and drawn where
      // its corners lie.
      if (!rect.IsAllZero()) marks.push_back({h, rect, OutlineColour(About(menu, h))});
    }
    return marks;
  }

  std::string Text(const Findings& all) const {
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>zelocheck: " + Html(folder_) +
        "</title><style>"
        "body{font-family:sans-serif;margin:12px;background:#f4f4f4;color:#222}"
        "h1{font-size:18px;margin:0 0 4px}h2{font-size:16px;margin:16px 0 6px}"
        "p{margin:0 0 8px}img{display:block;border:0}"
        "table{border-collapse:collapse;margin-top:6px}"
        "td,th{border:1px solid #bbb;padding:2px 6px;text-align:left;vertical-align:top}"
        "ul{margin:4px 0;padding-left:18px}.error{color:#b00020}.warning{color:#8a5a00}"
        "</style></head><body>\n<h1>zelocheck: " +
        Html(folder_) + "</h1><p>" + Html(CountText(all)) + "</p>\n";
    for (int32_t m = 1; m <= scan_.menus.found; ++m) html += Menu(m);
    // Findings that belong to no shown menu come last; the heading is left out when there are
    // none.
    if (const auto* rest = About(0, 0))
      html += "<h2 id=\"project\">The project</h2>" + FindingList(rest, folder_) + "\n";
    return html + "</body></html>\n";
  }

 private:
  std::string Menu(int32_t m) const {
    const PictureSize size = SizeOf(*scan_.menus.Loaded(m));
    std::string html = "<section id=\"" + Anchor(m) + "\"><h2>Menu " + std::to_string(m) + "</h2>" +
                       FindingList(About(m, 0), folder_);
    html += "<img src=\"" + ImageName(m) + "\" width=\"" + std::to_string(size.width) +
            "\" height=\"" + std::to_string(size.height) + "\" alt=\"menu " + std::to_string(m) +
            "\" usemap=\"#" + Anchor(m) + "-map\"><map name=\"" + Anchor(m) + "-map\">";
    const std::vector<int32_t> listed = ListedHotspots(scan_, m);
    // Only hotspots that lead to a menu on this page become click areas; the others appear just in
    // the table.
    for (int32_t h : listed) {
      const int32_t target = ShownTarget(m, h);
      if (target == 0) continue;
      // Puts the corners in order, so the click area of an inverted rectangle matches its outline
      // in the picture.
      const Rect area = MarkArea({h, scan_.model->GetHotspot(m, h).rect});
      html += "<area shape=\"rect\" coords=\"" + FormatRectText(area) + "\" href=\"#" +
              Anchor(target) + "\" alt=\"hotspot " + std::to_string(h) + "\">";
    }
    html += "</map>\n";
    if (listed.empty()) return html + "<p>No hotspots.</p></section>\n";
    html +=
        "<table><tr><th>#</th><th>rectangle</th><th>action</th><th>quit</th><th>findings</th>"
        "</tr>";
    for (int32_t h : listed) {
      const Hotspot hotspot = scan_.model->GetHotspot(m, h);
      const HotspotLines& lines = scan_.Lines(m, h);
      std::string action = Html(hotspot.action);
      // The action text is already escaped here, so the link can be wrapped around it.
      if (const int32_t target = ShownTarget(m, h))
        action = "<a href=\"#" + Anchor(target) + "\">" + action + "</a>";
      html += "<tr><td>" + std::to_string(h) + "</td><td>" +
              (lines.rect != nullptr ? Html(lines.rect->value) : "") + "</td><td>" + action +
              "</td><td>" + Html(hotspot.quitAfterExecute) + "</td><td>" +
              FindingList(About(m, h), folder_) + "</td></tr>";
    }
    return html + "</table></section>\n";
  }

  // The menu a hotspot's menu change shows, when that menu is on the page.
  int32_t ShownTarget(int32_t menu, int32_t hotspot) const {
    const HotspotAction action = DecodeAction(scan_.model->GetHotspot(menu, hotspot).action);
    if (action.kind != ActionGoToMenu || scan_.menus.Loaded(action.targetMenu) == nullptr) return 0;
    return action.targetMenu;
  }

  const std::string& folder_;
  const ProjectScan& scan_;
  std::vector<Finding> findings_;
  FindingIndex index_;
};

}  // namespace

bool RenderProject(const std::string& folder, const CheckResult& result, const std::string& outdir,
                   std::string& error) {
  std::error_code ec;
  // A folder that already exists is no error, so a project can be rendered again into the same
  // place.
  std::filesystem::create_directories(Utf8Path(outdir), ec);
  if (ec) {
    error = outdir + ": " + ec.message();
    return false;
  }
  const Page page(folder, result);
  for (int32_t m = 1; m <= result.scan->menus.found; ++m) {
    // Every picture in the run has loaded, so its block is there. A failed write returns at once
    // and leaves the pictures written before it.
    const Surface menu = RenderMenu(*result.scan->menus.Loaded(m)->block, page.Marks(m));
    if (!WritePng(outdir + "/" + ImageName(m), menu, error)) return false;
  }
  const std::string path = outdir + "/index.html";
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out << page.Text(result.findings);
  out.close();
  // One test covers opening, writing and closing, because a stream that failed stays failed.
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace zm::checker
