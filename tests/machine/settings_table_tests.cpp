// The settings table against the machine it configures: each device
// setting's documented default is what the machine takes when it is unset.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "pc/emu/machine/config.h"
#include "pc/emu/machine/settings_table.h"

namespace {

bool SameConfig(const emu::MachineConfig& a, const emu::MachineConfig& b) {
  return a.xms == b.xms && a.xmsKb == b.xmsKb && a.xmsVersion == b.xmsVersion &&
         a.xmsRevision == b.xmsRevision && a.hma == b.hma && a.vesa == b.vesa &&
         a.vesaGranularityKb == b.vesaGranularityKb && a.vesaReadOnly == b.vesaReadOnly &&
         a.vesaLineBytes == b.vesaLineBytes && a.mouse == b.mouse && a.nullMouseVector == b.nullMouseVector;
}

TEST(SettingsTable, EachDeviceSettingsDefaultIsWhatTheMachineTakesUnset) {
  for (const emu::Setting& setting : emu::AllSettings()) {
    if (setting.scope != emu::SettingScope::Machine) continue;
    SCOPED_TRACE(setting.name);
    const char* outer = getenv(setting.name);  // the test's own environment, put back after
    std::string kept = outer != nullptr ? outer : "";
    unsetenv(setting.name);
    emu::MachineConfig unset = emu::ConfigFromEnvironment();
    setenv(setting.name, setting.defaultText, 1);
    emu::MachineConfig given = emu::ConfigFromEnvironment();
    if (outer != nullptr)
      setenv(setting.name, kept.c_str(), 1);
    else
      unsetenv(setting.name);
    EXPECT_TRUE(SameConfig(given, unset))
        << setting.name << "=" << setting.defaultText << " is not the default";
  }
}

}  // namespace
