// Every real adapter, built in one place and handed out as the Platform the
// program's layers take: the window program and the console twin start
// from the same set.
#pragma once

#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/control_factory_win.h"
#include "platform/win32/file_win.h"
#include "platform/win32/host_window_win.h"
#include "platform/win32/image_list_win.h"
#include "platform/win32/module_win.h"
#include "platform/win32/registry_win.h"
#include "platform/win32/shell_win.h"
#include "platform/win32/system_win.h"
#include "platform/win32/ui_win.h"

namespace ocx {

struct Win32Platform {
  Win32Ui ui{GetModuleHandleW(nullptr)};
  Win32System system;
  Win32Controls controls;
  Win32Registry registry;
  Win32Modules modules;
  Win32ImageLists images;
  Win32Files files;
  // Help files open over the dialog that is on top.
  Win32Shell shell{[this] { return ui.TopDialog(); }};
  Win32HostWindow hostWindow;
  Platform platform{ui, system, controls, registry, modules, images, files, shell, hostWindow};
};

}  // namespace ocx
