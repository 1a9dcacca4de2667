#include "runner/menu_runner_app.h"

#include <memory>

#include "runner/menu_runner_dlg.h"

namespace zm::runner {

CMenuRunnerApp::~CMenuRunnerApp() = default;

bool CMenuRunnerApp::InitInstance() {
  // The window object is large (the whole menu project); keep it off the stack.
  auto dlg = std::make_unique<CMenuRunnerDlg>();
  dlg->SetMuted(m_options.muted);
  dlg->SetMenuFolder(m_options.folder);
  m_pMainWnd = dlg.get();
  struct ClearMainWnd {
    platform::Dialog*& wnd;
    ~ClearMainWnd() { wnd = nullptr; }
  } clear{m_pMainWnd};
  dlg->DoModal();
  return false;
}

}  // namespace zm::runner
