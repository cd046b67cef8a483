#include "platform/spell/vsspell.h"

#include <gtest/gtest.h>
#include <hunspell.hxx>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/spell/word_scanner.h"
#include "platform/win/windows_dir.h"

namespace spell {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A control set up as the writer sets it up when its editor is first shown.
class SpellTest : public testing::Test {
  protected:
    void SetUp() override {
        spell_.SetStandardDictionary("british.vtd");
        spell_.SetCustomDictionary("custom.dic");
    }

    std::string CustomFile() const { return win::WindowsDir() + "/custom.dic"; }

    TVSSpell spell_;
};

TEST_F(SpellTest, BritishTextWithAccentsAndApostrophesPasses) {
    // Windows-1252: caf\xE9 is "café", \x92 the typographic apostrophe.
    spell_.SetCheckText(
        "The colour of the caf\xE9's awning, don\x92t you think? 'Organised' in 2024, the 3rd year.");
    EXPECT_EQ(spell_.ResultCode(), kResultComplete);
    EXPECT_EQ(spell_.ResumeCheck(), kResultComplete);
}

TEST_F(SpellTest, MisspeltWordsAreReportedInTurnWithSuggestions) {
    int fired = 0;
    spell_.OnMisspelled = [&](TVSSpell&) { ++fired; };
    spell_.SetCheckText("We recieve orders. Teh plan is good.");
    ASSERT_EQ(spell_.ResultCode(), kResultMisspelled);
    EXPECT_EQ(spell_.MisspelledWord(), "recieve");
    EXPECT_EQ(spell_.WordOffset(), 3);
    ASSERT_GT(spell_.SuggestionCount(), 0);
    EXPECT_EQ(spell_.Suggestion(1), "receive");
    EXPECT_EQ(spell_.Suggestion(0), "");
    EXPECT_EQ(spell_.Suggestion(spell_.SuggestionCount() + 1), "");

    ASSERT_EQ(spell_.ResumeCheck(), kResultMisspelled);
    EXPECT_EQ(spell_.MisspelledWord(), "Teh");
    EXPECT_EQ(spell_.WordOffset(), 19);
    EXPECT_EQ(spell_.ResumeCheck(), kResultComplete);
    EXPECT_EQ(spell_.ResumeCheck(), kResultComplete);
    EXPECT_EQ(spell_.SuggestionCount(), 0);
    EXPECT_EQ(fired, 2);
}

// The dictionary is read, and each word's suggestions worked out, on threads of their own: what the
// host is given is what hunspell answers on its own thread, in its order, for every word in turn,
// also when the host asks while the work is still under way or only after the check has moved on.
TEST_F(SpellTest, SuggestionsWorkedOutAheadAreHunspellsOwn) {
    TVSSpell fresh;
    fresh.SetStandardDictionary("british.vtd");
    fresh.SetCustomDictionary("custom.dic");
    fresh.SetCheckText("Buisness plans recieve markting forcasts.");
    // Hunspell builds its shared character tables unguarded, so two dictionaries must not be read
    // at once: the one to compare with is read once both checkers have read theirs.
    spell_.SetCheckText("Plans.");
    Hunspell direct((std::string(kHunspellFolder) + "/en_GB.aff").c_str(),
                    (std::string(kHunspellFolder) + "/en_GB.dic").c_str());
    for (const char* word : {"Buisness", "recieve", "markting", "forcasts"}) {
        ASSERT_EQ(fresh.ResultCode(), kResultMisspelled);
        ASSERT_EQ(fresh.MisspelledWord(), word);
        std::vector<std::string> expected = direct.suggest(word);
        std::vector<std::string> given;
        for (win::SHORT index = 1; index <= fresh.SuggestionCount(); ++index)
            given.push_back(fresh.Suggestion(index));
        EXPECT_EQ(given, expected) << word;
        fresh.ResumeCheck();
    }
    EXPECT_EQ(fresh.ResultCode(), kResultComplete);
    // A word passed over without its suggestions being asked for holds nothing up.
    fresh.SetCheckText("Teh end.");
    EXPECT_EQ(fresh.ResumeCheck(), kResultComplete);
}

TEST_F(SpellTest, ReplacingAWordShiftsTheOffsetsThatFollow) {
    spell_.SetCheckText("Plann ahead, plann well.");
    ASSERT_EQ(spell_.ResultCode(), kResultMisspelled);
    spell_.SetReplacementWord("Plan");
    spell_.SetReplaceLastWord(1);
    EXPECT_EQ(spell_.CheckText(), "Plan ahead, plann well.");
    ASSERT_EQ(spell_.ResumeCheck(), kResultMisspelled);
    EXPECT_EQ(spell_.WordOffset(), 12);  // 13 before the change
    spell_.SetReplacementWord("carefully plan");
    spell_.SetReplaceLastWord(1);
    EXPECT_EQ(spell_.ResumeCheck(), kResultComplete);  // the replacement itself is not checked again
    EXPECT_EQ(spell_.CheckText(), "Plan ahead, carefully plan well.");
}

TEST_F(SpellTest, IgnoreAllLastsForTheCheckOnly) {
    spell_.SetCheckText("Zorbly here, zorbly there, Zorbly everywhere.");
    ASSERT_EQ(spell_.ResultCode(), kResultMisspelled);
    spell_.SetAddToCommonIRList(kIgnoreForCheck);
    ASSERT_EQ(spell_.ResumeCheck(), kResultMisspelled);  // the ignore list matches the word as spelt
    EXPECT_EQ(spell_.MisspelledWord(), "zorbly");
    EXPECT_EQ(spell_.ResumeCheck(), kResultComplete);

    spell_.SetCheckText("Zorbly again.");
    EXPECT_EQ(spell_.ResultCode(), kResultMisspelled);
}

TEST_F(SpellTest, AddedWordsAreKeptInTheCustomFileAsWindowsText) {
    spell_.SetCheckText("Kelvor plans for Kelvor\xE9 and Kelvor.");
    ASSERT_EQ(spell_.ResultCode(), kResultMisspelled);
    spell_.SetMember95(kCustomDictionaryIndex, kAddLastWord);
    ASSERT_EQ(spell_.ResumeCheck(), kResultMisspelled);
    EXPECT_EQ(spell_.MisspelledWord(), "Kelvor\xE9");
    spell_.SetMember95(kCustomDictionaryIndex, kAddLastWord);
    EXPECT_EQ(spell_.ResumeCheck(), kResultComplete);  // the third occurrence is known now
    EXPECT_EQ(FileBytes(CustomFile()), "Kelvor\r\nKelvor\xE9\r\n");

    TVSSpell later;
    later.SetStandardDictionary("british.vtd");
    later.SetCustomDictionary("CUSTOM.DIC");  // found whatever the letter case
    later.SetCheckText("Kelvor\xE9 and Kelvor");
    EXPECT_EQ(later.ResultCode(), kResultComplete);
}

TEST_F(SpellTest, AWordListWrittenByHandIsRead) {
    std::ofstream(CustomFile(), std::ios::binary) << "  Zorbly\n\nQuux\xE9r\r\nlast";
    spell_.SetCustomDictionary("custom.dic");
    spell_.SetCheckText("Zorbly Quux\xE9r last qux");
    ASSERT_EQ(spell_.ResultCode(), kResultMisspelled);
    EXPECT_EQ(spell_.MisspelledWord(), "qux");

    spell_.SetMember95(kCustomDictionaryIndex, kAddLastWord);
    EXPECT_EQ(FileBytes(CustomFile()), "Zorbly\r\nQuux\xE9r\r\nlast\r\nqux\r\n");
    spell_.SetMember95(kCustomDictionaryIndex, kAddLastWord);  // a word is listed once
    EXPECT_EQ(FileBytes(CustomFile()), "Zorbly\r\nQuux\xE9r\r\nlast\r\nqux\r\n");
}

// A standard dictionary named with its folder also takes the installation's words from the file of
// that name there; the user's additions still go to the custom list alone.
TEST_F(SpellTest, TheInstallationsWordsBesideTheDictionaryCountAsCorrect) {
    const std::string folder = win::WindowsDir() + "/data";
    fs::create_directories(folder);
    std::ofstream(folder + "/british.vtd", std::ios::binary) << "GDPR\r\nMytholm\r\n";
    spell_.SetStandardDictionary(folder + "/BRITISH.VTD");
    spell_.SetCheckText("GDPR rules in Mytholm and wurds");
    ASSERT_EQ(spell_.ResultCode(), kResultMisspelled);
    EXPECT_EQ(spell_.MisspelledWord(), "wurds");
    spell_.SetMember95(kCustomDictionaryIndex, kAddLastWord);
    EXPECT_EQ(FileBytes(folder + "/british.vtd"), "GDPR\r\nMytholm\r\n");
    EXPECT_EQ(FileBytes(CustomFile()), "wurds\r\n");

    // Without the file there, the dictionary is the British one alone.
    spell_.SetStandardDictionary(win::WindowsDir() + "/nowhere/british.vtd");
    spell_.SetCheckText("GDPR");
    ASSERT_EQ(spell_.ResultCode(), kResultMisspelled);
    EXPECT_EQ(spell_.MisspelledWord(), "GDPR");
}

// A word added after the host named another list goes into that list, beside the words it holds.
TEST_F(SpellTest, AWordAddedAfterTheListIsRenamedJoinsTheNewList) {
    const std::string other = win::WindowsDir() + "/other.dic";
    std::ofstream(other, std::ios::binary) << "Zorbly\r\n";
    spell_.SetCheckText("qux");
    ASSERT_EQ(spell_.ResultCode(), kResultMisspelled);
    spell_.SetCustomDictionary("other.dic");
    spell_.SetMember95(kCustomDictionaryIndex, kAddLastWord);
    EXPECT_EQ(FileBytes(other), "Zorbly\r\nqux\r\n");
    fs::remove(other);
}

TEST_F(SpellTest, AnUnwritableWordListRaisesAndKeepsItsWords) {
    const std::string folder = win::WindowsDir() + "/missing";
    spell_.SetCustomDictionary(folder + "/words.dic");
    spell_.SetCheckText("Zorbly");
    ASSERT_EQ(spell_.ResultCode(), kResultMisspelled);
    EXPECT_THROW(spell_.SetMember95(kCustomDictionaryIndex, kAddLastWord), ESpellError);
    fs::create_directories(folder);
    spell_.SetMember95(kCustomDictionaryIndex, kAddLastWord);
    EXPECT_EQ(FileBytes(folder + "/words.dic"), "Zorbly\r\n");
}

TEST_F(SpellTest, OtherValuesOfTheControlMembersDoNothing) {
    spell_.SetCheckText("Zorbly");
    spell_.SetMember95(kCustomDictionaryIndex, 4);
    spell_.SetMember95(1, kAddLastWord);
    spell_.SetAddToCommonIRList(4);
    spell_.SetReplacementWord("x");
    spell_.SetReplaceLastWord(0);
    EXPECT_EQ(spell_.CheckText(), "Zorbly");
    EXPECT_EQ(spell_.ResumeCheck(), kResultComplete);
    EXPECT_FALSE(fs::exists(CustomFile()));
}

TEST(SpellNoDictionaryTest, AnUnknownStandardDictionaryAnswersAnError) {
    TVSSpell spell;
    spell.SetStandardDictionary("klingon.vtd");
    spell.SetCheckText("Anything at all");
    EXPECT_EQ(spell.ResultCode(), kResultNoDictionary);
    EXPECT_EQ(spell.ResumeCheck(), kResultNoDictionary);
    TVSSpell unset;
    unset.SetCheckText("Anything");
    EXPECT_EQ(unset.ResultCode(), kResultNoDictionary);
}

TEST(WordScannerTest, FindsWordsWithInnerApostrophesOnly) {
    const std::string text = "'Tis  rock-n-roll: o'clock\x92s end' ab\xD7y caf\xE9";
    std::vector<std::string> words;
    for (auto span = NextWord(text, 0); span; span = NextWord(text, span->offset + span->length)) {
        words.push_back(text.substr(span->offset, span->length));
    }
    EXPECT_EQ(words, (std::vector<std::string>{"Tis", "rock", "n", "roll", "o'clock\x92s", "end", "ab", "y",
                                               "caf\xE9"}));
}

}  // namespace
}  // namespace spell
