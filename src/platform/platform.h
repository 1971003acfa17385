// Every outside service the wizard reaches, handed to it when it is built.
#pragma once

#include "platform/file_port.h"
#include "platform/host_window_port.h"
#include "platform/image_list_port.h"
#include "platform/module_port.h"
#include "platform/registry_port.h"
#include "platform/shell_port.h"
#include "platform/system_port.h"
#include "platform/type_info_port.h"
#include "platform/ui_port.h"

namespace ocx {

struct Platform {
  UiServices& ui;
  SystemPort& system;
  ControlFactoryPort& controls;
  RegistryPort& registry;
  ModulePort& modules;
  ImageListPort& images;
  FileSystemPort& files;
  ShellPort& shell;
  HostWindowPort& hostWindow;
};

}  // namespace ocx
