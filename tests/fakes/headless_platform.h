// Every headless adapter in one place, and the Platform made of them.
#pragma once

#include "fakes/headless_ports.h"
#include "fakes/headless_ui.h"

namespace ocx {

struct HeadlessPlatform {
  HeadlessUi ui;
  HeadlessSystem system;
  HeadlessControls controls;
  HeadlessRegistry registry;
  HeadlessModules modules;
  HeadlessImages images;
  HeadlessFiles files;
  HeadlessShell shell;
  HeadlessHostWindow hostWindow;
  Platform platform{ui, system, controls, registry, modules, images, files, shell, hostWindow};
};

}  // namespace ocx
