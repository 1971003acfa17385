// What every host-window port does with the host's main window: finds it by
// class, gives up on a host that does not answer, and closes one that does.
#include "contracts/port_contracts.h"

namespace ocx::contracts {
namespace {

using HostWindowCase = Contract<HostWindowRig>;

TEST_P(HostWindowCase, AHungHostIsGivenUpOnAndAnAnsweringOneCloses) {
  HostWindowPort& window = rig().HostWindow();
  EXPECT_FALSE(window.Find("TolvanNewFrame"));
  rig().StartHost(HostBehaviour::Hangs);
  ASSERT_TRUE(window.Find("TolvanNewFrame"));
  EXPECT_FALSE(window.Find("NoSuchFrameClass"));
  ASSERT_TRUE(window.Find("TolvanNewFrame"));
  EXPECT_FALSE(window.FlashAndClose());
  EXPECT_TRUE(window.Find("TolvanNewFrame"));  // still running
  rig().StopHost();
  EXPECT_FALSE(window.Find("TolvanNewFrame"));

  rig().StartHost(HostBehaviour::Answers);
  ASSERT_TRUE(window.Find("TolvanNewFrame"));
  EXPECT_TRUE(window.FlashAndClose());
  EXPECT_FALSE(window.Find("TolvanNewFrame"));
}

INSTANTIATE_TEST_SUITE_P(HostWindow, HostWindowCase, testing::ValuesIn(HostWindowRigs()),
                         RigName<HostWindowRig>);

}  // namespace
}  // namespace ocx::contracts
