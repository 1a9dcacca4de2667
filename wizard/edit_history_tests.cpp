// The history keeps its newest steps within its byte limit.

#include "wizard/edit_history.h"

#include <gtest/gtest.h>

#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"

namespace zm::wizard {
namespace {

TEST(EditHistory, BeyondItsLimitTheOldestStepsAreForgotten) {
  testing::TempDir dir("edit-history");
  ConfigFile file((dir.Path() / "zelomar.ini").string());
  // Each step holds about 40 bytes: the file before and after.
  EditHistory history(100);
  for (const char* value : {"1", "22", "333"}) {
    const ConfigChange change[] = {{"General", "Title", value}};
    FileUpdate update;
    ASSERT_TRUE(file.Apply(change, update));
    history.Record(std::move(update));
  }
  ASSERT_TRUE(history.Undo(file));
  EXPECT_EQ(file.ReadValue("General", "Title", ""), "22");
  ASSERT_TRUE(history.Undo(file));
  EXPECT_EQ(file.ReadValue("General", "Title", ""), "1");
  // The first step, the file's making, went over the limit.
  EXPECT_FALSE(history.CanUndo());
  ASSERT_TRUE(history.Redo(file));
  ASSERT_TRUE(history.Redo(file));
  EXPECT_EQ(testing::ReadText(dir.Path() / "zelomar.ini"), "[General]\r\nTitle=333\r\n");
  EXPECT_FALSE(history.CanRedo());
}

}  // namespace
}  // namespace zm::wizard
