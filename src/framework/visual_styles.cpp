#include "framework/visual_styles.h"

#include <commctrl.h>

#include "framework/module.h"

namespace {

HANDLE ContextOfOwnManifest() {
  const CString path = ModulePath(OwnModule());
  ACTCTXA context = {};
  context.cbSize = sizeof context;
  context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
  context.lpSource = path;
  context.lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID;
  context.hModule = OwnModule();
  return CreateActCtxA(&context);
}

}  // namespace

VisualStyles::VisualStyles() : m_context(ContextOfOwnManifest()) {
  m_active = m_context != INVALID_HANDLE_VALUE && ActivateActCtx(m_context, &m_cookie);
  const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

VisualStyles::~VisualStyles() {
  if (m_active) DeactivateActCtx(0, m_cookie);
  if (m_context != INVALID_HANDLE_VALUE) ReleaseActCtx(m_context);
}
