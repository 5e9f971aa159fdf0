// Stored values a run cannot use as they are: the program plays on with them read into range, the
// original texts kept aside without overwriting an earlier one, and a repair that holds (the next
// start finds nothing to repair); a climb of the estimated-value ladder flushes the store once;
// an empty key is never stored.
#include <stdlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/ProgramProcess.h"

namespace App::Testing {
namespace {

namespace fs = std::filesystem;

class StoredValueRepair : public ProgramDataFolderTest {
 protected:
  StoredValueRepair() : ProgramDataFolderTest("repair") {}
  std::string Get(const std::string& key) {
    const auto r = Run({"store", "get", key});
    return r.status == 0 ? r.out.substr(0, r.out.find('\n')) : "(none)";
  }
};

TEST_F(StoredValueRepair, EstimatesOutOfRangeAreReadIntoItAndTheLevelsPlayOn) {
  const struct {
    const char* key;
    const char* stored;
    const char* repaired;  // what the store holds after a level (the ladder may move the last rung on)
  } cases[] = {
      {"OV_estLTV_INT", "1e12", "10"},
      {"OV_estLTV_RV", "-1e12", "-0.001"},
      {"OV_estLTV_Banner", "not a number", "(any)"},
      {"LastSentEstLTV", "-1e12", "(any)"},
  };
  // An earlier original stays where it is; this one goes to the next free key.
  ASSERT_EQ(Run({"store", "set", "OV_estLTV_INT.unreadable", "string", "earlier"}).status, 0);
  for (const auto& c : cases) ASSERT_EQ(Run({"store", "set", c.key, "string", "--", c.stored}).status, 0);

  const auto run = Run({"--headless", "--levels", "2", "--log-level", "error"}, std::chrono::seconds(60));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Get("OV_estLTV_INT.unreadable"), "earlier");
  EXPECT_EQ(Get("OV_estLTV_INT.unreadable.2"), "1e12");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string aside = std::string(c.key) + (std::string(c.key) == "OV_estLTV_INT" ? ".unreadable.2" : ".unreadable");
    EXPECT_EQ(Get(aside), c.stored);
    if (std::string(c.repaired) != "(any)") {
      EXPECT_EQ(Get(c.key), c.repaired);
    }
    EXPECT_NE(run.err.find("\"" + std::string(c.key) + "\""), std::string::npos) << "one error names it: " << run.err;
  }
  // The ladder climbed to three estimates at the ceiling, at most, and stored where it stopped.
  EXPECT_EQ(Get("LastSentEstLTV"), "10.000");

  // What the run stored is in range: the next start repairs nothing.
  const auto again = Run({"--headless", "--levels", "1", "--log-level", "error"}, std::chrono::seconds(60));
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err.find("kept under"), std::string::npos) << again.err;
  for (const char* key : {"OV_estLTV_RV.unreadable.2", "OV_estLTV_Banner.unreadable.2", "LastSentEstLTV.unreadable.2",
                          "OV_estLTV_INT.unreadable.3"})
    EXPECT_EQ(Get(key), "(none)") << key;
}

TEST_F(StoredValueRepair, AClimbOfTheLadderFlushesTheStoreOnceNotOncePerRung) {
  // An estimate of 5 is some 540 rungs above a first run's ladder; two levels need about ten
  // commits of the store, so forty leave room for one climb but not for one commit a rung.
  ASSERT_EQ(Run({"store", "set", "OV_estLTV_INT", "string", "5"}).status, 0);
  ::setenv("KETTERFALL_STORE_FULL_AFTER_COMMITS", "40", 1);
  const auto run = Run({"--headless", "--levels", "2", "--log-level", "error"}, std::chrono::seconds(60));
  ::unsetenv("KETTERFALL_STORE_FULL_AFTER_COMMITS");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Get("LastSentEstLTV").substr(0, 2), "5.") << "the climb reached the estimate and stored its last rung";
}

TEST_F(StoredValueRepair, AnEmptyKeyIsRefusedAndNothingIsStored) {
  const auto r = Run({"store", "set", "", "string", "x"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("KEY cannot be empty"), std::string::npos) << r.err;
  EXPECT_EQ(Run({"store", "dump"}).out.find("\"x\""), std::string::npos);
}

}  // namespace
}  // namespace App::Testing
