// Start-up and shut-down, common form: the console report, each result
// code and what it leaves allocated.
#include "tests/support/graphics_fixture.h"

namespace {

const char* const Report =
    "verze XMS: 0300\n"
    "verze ovladace XMS: 035 \n"
    "je dostupna HMA: TRUE\n"
    "\n"
    "velikost XMS: 15360Kb\n"
    "maximalni celikost bloku: 15360Kb\n"
    "\n";

class GfxInitTest : public PcTest {
 protected:
  uint8_t Init(bool useMouse) {
    mouse = useMouse;
    return GfxInit(mouse);
  }
  bool mouse = false;
};

TEST_F(GfxInitTest, HexWordUsesTheDigitTable) {
  struct Case {
    uint16_t value;
    const char* text;
  } cases[] = {{0x0300, "0300"}, {0x035F, "035 "}, {0x0A2B, "0X2X"}, {0xFFFF, "    "}};
  for (const Case& c : cases) EXPECT_EQ(HexWord(c.value), ShortString(c.text)) << c.text;
}

TEST_F(GfxInitTest, SuccessReportsSetsTheModeAndHoldsFrameAndBuffer) {
  EXPECT_EQ(Init(false), 0);
  EXPECT_EQ(front().console, std::string(Report) + "mam naalokovanou XMS!\n");
  EXPECT_EQ(pc().video().Mode(), 0x0111);
  ASSERT_EQ(pc().XmsBlocks().size(), 1u);
  EXPECT_EQ(pc().XmsBlocks()[0].sizeKb, 640u);
  EXPECT_EQ(pc().ArenaBytesInUse(), 32768u);
  EXPECT_EQ(pc().mouse().Calls(), 0u);  // no mouse asked: no mouse function called
  GfxDone();
  EXPECT_EQ(pc().video().Mode(), 3);
  EXPECT_TRUE(pc().XmsBlocks().empty());
  EXPECT_EQ(pc().ArenaBytesInUse(), 0u);
}

TEST_F(GfxInitTest, WithoutDriverWritesTwoLinesAndAllocatesNothing) {
  Start(Settings([](emu::MachineConfig& m) { m.xms = false; }));
  EXPECT_EQ(Init(false), 1);
  EXPECT_EQ(front().console,
            "Ovladac rozsirene pameti XMS neni zaveden!\n"
            "Pridejte do config.sys nejaky ovladac xms! (napr. himem.sys)\n"
            "XMS: no XMS driver is loaded (DEVICE=HIMEM.SYS in CONFIG.SYS)\n");
  EXPECT_EQ(pc().ArenaBytesInUse(), 0u);
  EXPECT_EQ(pc().video().Mode(), 3);
}

TEST_F(GfxInitTest, RefusedFrameReturnsTwoAndReleasesTheWindowBuffer) {
  Start(Settings([](emu::MachineConfig& m) { m.xmsKb = 600; }));
  EXPECT_EQ(Init(true), 2);
  EXPECT_EQ(front().console,
            "verze XMS: 0300\nverze ovladace XMS: 035 \nje dostupna HMA: TRUE\n\n"
            "velikost XMS: 600Kb\nmaximalni celikost bloku: 600Kb\n\nchyba pri alokaci XMS\n"
            "XMS: the screen needs 640 KB in one block; the largest free block is 600 KB\n");
  EXPECT_TRUE(pc().XmsBlocks().empty());
  EXPECT_EQ(pc().ArenaBytesInUse(), 0u);
  EXPECT_EQ(pc().mouse().Calls(), 0u);
}

TEST_F(GfxInitTest, RefusedModeWritesItsLineShutsDownOnceAndReturnsThree) {
  struct Case {
    emu::VesaSupport vesa;
    const char* line;
  } cases[] = {{emu::VesaSupport::Off,
                "funkce nastaveni grafickeho modu neni podporovana..\n"
                "VESA: the video BIOS has no VESA functions, so no mode 0111h\n"},
               {emu::VesaSupport::Refuse,
                "nepovedlo se inicializovat grafiku..\n"
                "VESA: the video BIOS refused mode 0111h (640 x 480, 65536 colours)\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Start(Settings([&](emu::MachineConfig& m) { m.vesa = c.vesa; }));
    front().markModes = true;
    EXPECT_EQ(Init(false), 3);
    // the line comes after the switch to text mode, which clears the screen
    EXPECT_EQ(front().console, std::string(Report) + "mam naalokovanou XMS!\n<mode 3>" + c.line);
    EXPECT_EQ(pc().video().ModeSets(), 2u);  // the VESA request and one shut-down
    EXPECT_EQ(pc().video().Mode(), 3);
    EXPECT_TRUE(pc().XmsBlocks().empty());
    EXPECT_EQ(pc().ArenaBytesInUse(), 0u);
  }
}

// A mode set whose window the library cannot drive ends like a refused
// mode, with the reason in English after the line.
TEST_F(GfxInitTest, ModesTheLibraryCannotDriveAreRefusedWithTheirReason) {
  struct Case {
    void (*change)(emu::MachineConfig&);
    const char* reason;
  } cases[] = {
      {[](emu::MachineConfig& m) { m.vesaReadOnly = true; }, "VESA: window A is not read-write"},
      {[](emu::MachineConfig& m) { m.vesaSegment = 0xB000; }, "VESA: window A is not at A000h"},
      {[](emu::MachineConfig& m) { m.vesaWindowKb = 32; }, "VESA: window A is under 64 KB"},
      {[](emu::MachineConfig& m) { m.vesaGranularityKb = 24; },
       "VESA: the granularity does not divide 64 KB"},
      {[](emu::MachineConfig& m) { m.vesaGranularityKb = 128; },
       "VESA: the granularity does not divide 64 KB"},
      {[](emu::MachineConfig& m) { m.vesaGranularityKb = 0; }, "VESA: the granularity does not divide 64 KB"},
      {[](emu::MachineConfig& m) { m.vesaLineBytes = 2048; }, "VESA: a line is not 1280 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Start(Settings(c.change));
    front().markModes = true;
    EXPECT_EQ(Init(true), 3);
    EXPECT_EQ(front().console, std::string(Report) +
                                   "mam naalokovanou XMS!\nje detekovana mys...\n<mode 273>" +
                                   "<mode 3>nepovedlo se inicializovat grafiku..\n" + c.reason + "\n");
    EXPECT_EQ(pc().video().Mode(), 3);
    EXPECT_FALSE(pc().HandlerInstalled());
    EXPECT_EQ(pc().video().WindowSets(), 0u);  // nothing was drawn in the mode refused
    EXPECT_TRUE(pc().XmsBlocks().empty());
    EXPECT_EQ(pc().ArenaBytesInUse(), 0u);
  }
}

TEST_F(GfxInitTest, MouseAskedOnAMachineWithoutOneIsReportedAndDropped) {
  for (bool nullVector : {false, true}) {  // INT 33h at an IRET, or 0000:0000
    SCOPED_TRACE(nullVector ? "null vector" : "IRET");
    Start(Settings([&](emu::MachineConfig& m) { m.mouse = false, m.nullMouseVector = nullVector; }));
    EXPECT_EQ(Init(true), 0);
    EXPECT_FALSE(mouse);
    EXPECT_EQ(front().console,
              std::string(Report) + "mam naalokovanou XMS!\nneni nainstalovan ovladac mysi...\n");
    EXPECT_EQ(pc().mouse().Calls(), 0u);  // the vector was looked at, not called
    EXPECT_FALSE(pc().HandlerInstalled());
    GfxDone();
  }
}

TEST_F(GfxInitTest, MouseFoundIsReportedAndItsHandlerInstalledUntilDone) {
  EXPECT_EQ(Init(true), 0);
  EXPECT_TRUE(mouse);
  EXPECT_EQ(front().console, std::string(Report) + "mam naalokovanou XMS!\nje detekovana mys...\n");
  EXPECT_TRUE(pc().HandlerInstalled());
  GfxDone();
  EXPECT_FALSE(pc().HandlerInstalled());
}

}  // namespace
