// Logos and melodies between a folder and the simulated phone: the galleries, the reads into
// TAVOLI<n> files, and what may be sent (a file that cannot be read used to erase the
// phone's object, a format-1 or overlong melody went as a stub of a header).
#include "session/media_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/midi_file.h"
#include "data/settings.h"
#include "sim/phone_state.h"
#include "sim/sample_objects.h"
#include "support/media_files.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::ReadFileBytes;
using testing::WriteFileBytes;

// Returns the first stored object with this kind and index, or null when the slot holds nothing.
// The pointer leads into the phone's own vector, so a write or an erase can leave it dangling;
// copy the string when the value must outlast a transfer.
const std::string* Stored(testing::SimulatedPhoneRig& rig, std::string_view kind, int index) {
  for (const auto& object : rig.phone.state().data.objects.stored) {
    if (object.kind == kind && object.index == index) return &object.bytes;
  }
  return nullptr;
}

// Keeps the settings' data directory apart from the gallery folder, so a test can tell from the
// path alone which of the two a file went to. The directories are declared before the rig and so
// are destroyed after it, which keeps the paths in its settings valid for its whole life.
struct MediaRig {
  MediaRig() {
    SetDataDir(rig.context.settings, data.path());
    rig.context.settings.bmp_dir = folder.path() + "/";
    rig.context.settings.midi_dir = folder.path() + "/";
  }
  testing::TempDir data;
  testing::TempDir folder;
  testing::SimulatedPhoneRig rig;
};

// Pictures that break the rule are left out of the gallery, while melodies that cannot be played
// stay in it with their flag off. The order is by byte value, capitals first: TWO.MID comes before
// tune.mid, though without regard to case "tu" would come before "tw".
TEST(MediaGallery, LogosByTheRuleMelodiesWithTheirFlagAnyLetterCase) {
  testing::TempDir dir;
  WriteFileBytes(dir.File("b.bmp"), testing::StripedLogo(101, 64));
  WriteFileBytes(dir.File("A.BMP"), testing::StripedLogo(20, 20));
  WriteFileBytes(dir.File("wide.Bmp"), testing::StripedLogo(152, 20));
  WriteFileBytes(dir.File("text.bmp"), "not a picture");
  WriteFileBytes(dir.File("tune.mid"), testing::Tune(2));
  WriteFileBytes(dir.File("TWO.MID"), testing::MidiHeader(1, 2, 96));
  WriteFileBytes(dir.File("zero.MID"), testing::MidiHeader(0, 1, 0));
  const auto logos = LoadGallery(dir.path(), MediaKind::kLogo);
  ASSERT_EQ(logos.size(), 2u);
  EXPECT_EQ(logos[0].path, dir.File("A.BMP"));
  EXPECT_EQ(logos[1].path, dir.File("b.bmp"));
  // The folder is given with a trailing slash here and without one for the logos; both forms must
  // give paths without a doubled slash.
  const auto melodies = LoadGallery(dir.path() + "/", MediaKind::kMelody);
  ASSERT_EQ(melodies.size(), 3u);
  EXPECT_EQ(melodies[0].path, dir.File("TWO.MID"));
  EXPECT_FALSE(melodies[0].playable);
  EXPECT_TRUE(melodies[1].playable);
  EXPECT_FALSE(melodies[2].playable);  // division 0
  // The name ends at the first dot, not at the extension, and is cut to 20 characters: of the 26
  // letters below, A to T remain.
  EXPECT_EQ(GalleryName("/x/Long.name.of.file.bmp"), "Long");
  EXPECT_EQ(GalleryName("/x/ABCDEFGHIJKLMNOPQRSTUVWXYZ.BMP"), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(FolderOf("/home/a/x.bmp"), "/home/a/");
}

TEST(MediaTransfer, ReadingLogoPosition3WritesTavoli3) {
  MediaRig t;
  // The object is put straight into the phone's state, so the test depends on no sending code. A
  // logo has the same number on the phone as in the program, unlike a melody, whose slot is one
  // lower than the position shown.
  t.rig.phone.state().data.objects.stored.push_back(
      {"bmp", 3, phonesim::MakeLogoBitmap(40, 20, 2)});
  const auto file = ReadLogoFromPhone(t.rig.context, 3);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->path, t.folder.File("TAVOLI3.BMP"));
  EXPECT_TRUE(file->written);
  EXPECT_EQ(ReadFileBytes(file->path), *Stored(t.rig, "bmp", 3));
  EXPECT_FALSE(ReadLogoFromPhone(t.rig.context, 1).has_value());  // an empty position
  // An empty position must not leave an empty file behind, as the gallery folder would then hold a
  // picture that is none.
  EXPECT_FALSE(std::filesystem::exists(t.folder.File("TAVOLI1.BMP")));
}

TEST(MediaTransfer, MissingFolderGivesWayToDataDir) {
  MediaRig t;
  // This subfolder is never created. Position 0 needs no setup because the simulated phone starts
  // with a logo there.
  t.rig.context.settings.bmp_dir = t.folder.path() + "/gone/";
  const auto file = ReadLogoFromPhone(t.rig.context, 0);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->path, t.data.path() + "/TAVOLI0.BMP");
  EXPECT_TRUE(file->written);
  // The setting itself moves to the data directory, trailing slash included, so later reads use
  // the folder that exists.
  EXPECT_EQ(t.rig.context.settings.bmp_dir, t.data.path() + "/");
}

TEST(MediaTransfer, ReadingMelodyPosition2WritesTavoli2AsItsPhoneCopy) {
  MediaRig t;
  // Shown 2 is the phone's slot 1; the phone's file carries a text event the copy drops.
  const std::string with_text =
      testing::MidiHeader(0, 1, 96) +
      testing::MidiTrack(testing::Bytes({0x00, 0xFF, 0x01, 0x02, 'h', 'i', 0x60, 0x90, 60, 100,
                                         0x60, 0x80, 60, 0}) +
                         testing::EndOfTrack());
  t.rig.phone.state().data.objects.stored.push_back({"mid", 1, with_text});
  const auto file = ReadMelodyFromPhone(t.rig.context, 2);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->path, t.folder.File("TAVOLI2.MID"));
  EXPECT_TRUE(file->playable);
  EXPECT_EQ(ReadFileBytes(file->path), ReadMidi(with_text, {.make_copy = true}).copy);
  // Position 2 must ask for slot 1, and a single read command has to be enough for both the copy
  // and the flag.
  EXPECT_EQ(t.rig.Count("AT^SBNR=\"MID\",1"), 1);
}

// The flag came out set whatever was read; a format-1 melody from the phone is not playable.
TEST(MediaTransfer, MelodyReadFromThePhoneTakesItsFlagFromItsHeader) {
  MediaRig t;
  const std::string two = testing::MidiHeader(1, 2, 96) +
                          testing::MidiTrack(testing::EndOfTrack()) +
                          testing::MidiTrack(testing::EndOfTrack());
  // Slot 4 is what position 5 below asks for.
  t.rig.phone.state().data.objects.stored.push_back({"mid", 4, two});
  const auto file = ReadMelodyFromPhone(t.rig.context, 5);
  ASSERT_TRUE(file.has_value());
  EXPECT_FALSE(file->playable);
  EXPECT_EQ(ReadFileBytes(file->path), two);  // not read to its end: kept as it came
}

// Each bad file must be refused before the phone is touched, with one error box. The good files
// then go through on the same rig, which shows that the refusals left it usable.
TEST(MediaTransfer, SendsOnlyFilesThatAreWhole) {
  MediaRig t;
  const std::string logo = testing::StripedLogo(72, 28);
  WriteFileBytes(t.folder.File("good.bmp"), logo);
  WriteFileBytes(t.folder.File("empty.bmp"), "");
  WriteFileBytes(t.folder.File("wide.bmp"), testing::StripedLogo(152, 10));
  WriteFileBytes(t.folder.File("tune.mid"), testing::Tune(3));
  WriteFileBytes(t.folder.File("two.mid"), testing::MidiHeader(1, 2, 96) +
                                               testing::MidiTrack(testing::EndOfTrack()) +
                                               testing::MidiTrack(testing::EndOfTrack()));
  // The declared length matches the 30000 bytes that follow, so this file, unlike cut.mid, is not
  // truncated.
  WriteFileBytes(t.folder.File("long.mid"), testing::MidiHeader(0, 1, 96) + "MTrk" +
                                                testing::Be32Bytes(30000) + std::string(30000, 0));
  WriteFileBytes(t.folder.File("big.mid"), testing::Tune(2600));  // a copy past 20000 bytes
  // Thirty bytes hold the 14-byte header, the 8-byte track head and only 8 bytes of events, fewer
  // than the track declares.
  WriteFileBytes(t.folder.File("cut.mid"), testing::Tune(3).substr(0, 30));
  // These are copies, not pointers, because the comparison has to survive whatever the sends do to
  // the phone's objects. Both slots must be filled at the start, since Stored is dereferenced
  // unchecked.
  const std::string before_logo = *Stored(t.rig, "bmp", 0);
  const std::string before_melody = *Stored(t.rig, "mid", 0);
  struct Row {
    const char* file;
    bool logo;
  };
  for (const Row& row : {Row{"missing.bmp", true}, Row{"empty.bmp", true}, Row{"wide.bmp", true},
                         Row{"missing.mid", false}, Row{"two.mid", false}, Row{"long.mid", false},
                         Row{"big.mid", false}, Row{"cut.mid", false}}) {
    SCOPED_TRACE(row.file);
    // Cleared for each row, so the exact comparison below sees this file's error alone.
    t.rig.ui.boxes.clear();
    const std::string path = t.folder.File(row.file);
    // Logo position 0 and melody position 1 both mean slot 0 on the phone, the very slots whose
    // contents were saved above. A send that erased first and checked the file later would fail
    // the comparisons below.
    EXPECT_EQ(row.logo ? SendLogo(t.rig.context, 0, path) : SendMelody(t.rig.context, 1, path),
              SendResult::kRefused);
    EXPECT_EQ(t.rig.ui.ErrorTexts(),
              std::vector<std::string>{std::string("Súbor nie je možné vytvoriť"_cp)});
    EXPECT_EQ(*Stored(t.rig, "bmp", 0), before_logo);
    EXPECT_EQ(*Stored(t.rig, "mid", 0), before_melody);
  }
  EXPECT_EQ(SendLogo(t.rig.context, 1, t.folder.File("good.bmp")), SendResult::kSent);
  ASSERT_NE(Stored(t.rig, "bmp", 1), nullptr);
  // A logo arrives byte for byte as it is in the file, while the melody below arrives as the copy
  // ReadMidi makes, in slot 5 for position 6.
  EXPECT_EQ(*Stored(t.rig, "bmp", 1), logo);
  EXPECT_EQ(SendMelody(t.rig.context, 6, t.folder.File("tune.mid")), SendResult::kSent);
  ASSERT_NE(Stored(t.rig, "mid", 5), nullptr);
  EXPECT_EQ(*Stored(t.rig, "mid", 5), ReadMidi(testing::Tune(3), {.make_copy = true}).copy);
}

TEST(MediaTransfer, DeletingWritesZeroBytesForThePosition) {
  MediaRig t;
  ASSERT_TRUE(t.rig.Connect());
  // The slot must be filled beforehand, or finding it empty at the end would prove nothing.
  ASSERT_NE(Stored(t.rig, "bmp", 2), nullptr);
  EXPECT_TRUE(EraseObject(t.rig.context, BinaryObjectType::kBmp, 2));
  EXPECT_EQ(t.rig.Count("AT^SBNW=\"BMP\",2,0"), 1);
  EXPECT_EQ(Stored(t.rig, "bmp", 2), nullptr);
}

}  // namespace
}  // namespace tavoli
