/*
 * Tests the per-document font table. A new document holds one system record, and FindOrAddFont
 * returns the index of a record with an equal key or adds one. Underline, shadow and raise records
 * point at a base record and share its GDI font while adjusting their own metrics. Further cases
 * cover size clamping, in-place replacement, pending formats laid over a record, merging into
 * mixed values, packed words, face handling, hash collisions, face substitution and printer
 * realization.
 */
#include "engine/font_table.h"

#include "engine/doc_setup.h"
#include "engine/document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// `doc` is declared before `table` so the reference binds to an already created document; it is
// valid only until TearDown deletes that document.
class FontTableTest : public ::testing::Test {
  protected:
    void TearDown() override { DocDelete(doc); }
    // Builds a lookup key from a face, stored upper-cased through SetFontFace, and a height
    // converted from points; every other field keeps its default.
    FontRecord Key(const char* face, int points) {
        FontRecord r;
        SetFontFace(r, face, 64);
        r.height = FontPointsToHeight(points);
        return r;
    }
    RYXTEXT* doc = DocCreate();
    FontTable& table = doc->fonts;
};

TEST_F(FontTableTest, NewTableHoldsTheSystemFormatOnly) {
    // Record 0 is the system format and is the current one in a fresh table.
    ASSERT_EQ(table.count, 1);
    const FontRecord& r = table.records[0];
    EXPECT_STREQ(r.face, "SYSTEM");
    EXPECT_EQ(FontHeightToPoints(r.height), 10);
    EXPECT_EQ(r.charSet, 1);
    EXPECT_EQ(r.family, 0x20);
    // A base of -1 marks a record that owns its GDI font, unlike the underlined record below,
    // whose base names the plain record.
    EXPECT_EQ(r.base, -1);
    EXPECT_NE(r.screenFont, nullptr);
    EXPECT_GT(r.screen.lineHeight, 0);
    EXPECT_EQ(table.current, 0);
}

TEST_F(FontTableTest, EqualKeysFindOneRecordWhateverTheirCharSetOrFamily) {
    FontRecord a = Key("Arial", 12);
    const int first = FindOrAddFont(doc, a, -1, -1);
    EXPECT_EQ(first, 1);
    FontRecord b = a;
    b.charSet = 2;
    b.family = 0x30;
    // Character set and family are not part of the key, so the same index comes back and no record
    // is added.
    EXPECT_EQ(FindOrAddFont(doc, b, -1, -1), first);
    // Bytes behind the face's NUL are no part of the format.
    FontRecord c = a;
    c.face[20] = 'x';
    EXPECT_EQ(FindOrAddFont(doc, c, -1, -1), first);
    // Two records: the system format plus the one Arial record that all three keys found.
    EXPECT_EQ(table.count, 2);
}

TEST_F(FontTableTest, UnderlineAddsARecordThatSharesTheGdiFont) {
    const int plain = FindOrAddFont(doc, Key("Arial", 12), -1, -1);
    FontRecord u = Key("Arial", 12);
    u.underline = kSingleUnderline;
    const int underlined = FindOrAddFont(doc, u, -1, -1);
    ASSERT_NE(underlined, plain);
    EXPECT_EQ(table.records[underlined].base, plain);
    // The underlined record reuses the plain record's screen font, while the plain record's use
    // count stays at 1.
    EXPECT_EQ(table.records[underlined].screenFont, table.records[plain].screenFont);
    EXPECT_EQ(table.records[plain].useCount, 1);
    // The descent grows to at least 3 so the underline fits below the baseline.
    EXPECT_GE(table.records[underlined].screen.descent, 3);
}

TEST_F(FontTableTest, SizesAreClampedToTheTableRange) {
    struct Case {
        int points;
        int expected;
    };
    // Heights are clamped to 2..2000 points: 1 becomes 2, 3000 becomes 2000, and a zero height
    // also ends at 2.
    for (Case c : {Case{12, 12}, Case{1, 2}, Case{3000, 2000}, Case{0, 2}}) {
        FontRecord k = Key("Arial", c.points);
        if (c.points == 0) k.height = 0;
        const int index = FindOrAddFont(doc, k, -1, -1);
        EXPECT_EQ(FontHeightToPoints(table.records[index].height), c.expected) << c.points;
    }
}

TEST_F(FontTableTest, FiveHundredFormatsEachReadBackTheirOwnValues) {
    struct Made {
        int index;
        int points;
        int bold;
        int italic;
        int underline;
    };
    std::vector<Made> made;
    // Every key is distinct because i % 50 fixes the face, size and bold, and i / 50 fixes italic
    // and underline. Example: i = 137 gives Arial, 6 + 12 = 18 points, bold 1, italic 0, underline
    // 1024. So the count becomes 501.
    for (int i = 0; i < 500; ++i) {
        FontRecord k = Key(i % 2 ? "Arial" : "Courier New", 6 + i % 25);
        k.bold = (i / 25) % 2;
        k.italic = (i / 50) % 2;
        k.underline = (i / 100) * 1024;
        made.push_back({FindOrAddFont(doc, k, -1, -1), 6 + i % 25, k.bold, k.italic, k.underline});
    }
    EXPECT_EQ(table.count, 501);
    for (const Made& m : made) {
        const FontRecord& r = table.records[m.index];
        EXPECT_EQ(FontHeightToPoints(r.height), m.points);
        EXPECT_EQ(r.bold, m.bold);
        EXPECT_EQ(r.italic, m.italic);
        EXPECT_EQ(r.underline, m.underline);
    }
    // Found again, not added again.
    for (int i = 0; i < 500; ++i) {
        // A stored record used as its own key must find itself rather than add a duplicate.
        FontRecord k = table.records[made[i].index];
        EXPECT_EQ(FindOrAddFont(doc, k, -1, -1), made[i].index);
    }
    EXPECT_EQ(table.count, 501);
}

TEST_F(FontTableTest, ReplacingARecordKeepsEveryIndex) {
    const int a = FindOrAddFont(doc, Key("Arial", 12), -1, -1);
    const int b = FindOrAddFont(doc, Key("Arial", 14), -1, -1);
    const int c = FindOrAddFont(doc, Key("Courier New", 9), -1, -1);
    // Record b is overwritten in place with Arial 12; the count and the other indexes do not move,
    // and a lookup of Arial 12 still answers a, the earlier equal record.
    ReplaceFontRecord(doc, Key("Arial", 12), b);
    ASSERT_EQ(table.count, 4);
    EXPECT_EQ(FontHeightToPoints(table.records[b].height), 12);
    EXPECT_STREQ(table.records[c].face, "COURIER NEW");
    EXPECT_EQ(FindOrAddFont(doc, Key("Arial", 12), -1, -1), a);
    EXPECT_EQ(FindOrAddFont(doc, Key("Courier New", 9), -1, -1), c);
}

TEST_F(FontTableTest, PendingFieldsLayOverAnExistingFormat) {
    const int arial = FindOrAddFont(doc, Key("Arial", 12), -1, -1);
    table.current = arial;
    CurFontMakePending(doc);
    // Making the format pending detaches it from any record, which is marked by current = -1.
    EXPECT_EQ(table.current, -1);
    FontRecord& p = table.pending;
    std::memset(p.face, 0, kFaceSize);
    p.height = VALUE_MIXED;
    p.width = VALUE_MIXED;
    p.italic = VALUE_MIXED;
    p.bold = 1;
    const int courier = FindOrAddFont(doc, Key("Courier New", 9), -1, -1);
    // An empty face and VALUE_MIXED fields take the target's values, while the set bold overrides
    // it, giving Courier New 9 points in bold.
    const int applied = ApplyPendingFormat(doc, courier);
    const FontRecord& r = table.records[applied];
    EXPECT_STREQ(r.face, "COURIER NEW");
    EXPECT_EQ(FontHeightToPoints(r.height), 9);
    EXPECT_EQ(r.bold, 1);
}

TEST_F(FontTableTest, MergingMarksEachDifferingFieldMixed) {
    FontRecord acc = Key("Arial", 12);
    FontRecord other = Key("Arial", 12);
    other.bold = 1;
    other.hidden = kHiddenText;
    int lowest = acc.hidden;
    // Merging returns true when some field becomes mixed. `lowest` keeps the lowest hidden value
    // seen, here 0 from the accumulator rather than kHiddenText.
    EXPECT_TRUE(MergeFormat(acc, other, lowest));
    EXPECT_EQ(acc.bold, VALUE_MIXED);
    EXPECT_EQ(acc.hidden, VALUE_MIXED);
    EXPECT_STREQ(acc.face, "ARIAL");
    EXPECT_EQ(lowest, 0);
    // Fields already mixed stay mixed and do not count as a change, so merging an equal record
    // returns false.
    EXPECT_FALSE(MergeFormat(acc, Key("Arial", 12), lowest));
    EXPECT_TRUE(MergeFormat(acc, Key("Times New Roman", 12), lowest));
    // Differing faces leave an empty face string.
    EXPECT_EQ(acc.face[0], '\0');
}

TEST(FontRecordWords, UnpackShadowAndUnderline) {
    // Per the expected values, each hex digit of 0x1234 becomes one part, from the highest digit
    // down.
    const ShadowParts s = UnpackShadow(0x1234);
    EXPECT_EQ(s.a, 1);
    EXPECT_EQ(s.b, 2);
    EXPECT_EQ(s.c, 3);
    EXPECT_EQ(s.d, 4);
    struct Case {
        int word;
        int style;
        bool heavy;
        int low;
    };
    for (Case c : {Case{-1, 1, false, 0}, Case{0x900 | 5, 2, true, 5}, Case{VALUE_MIXED, 0, false, 16}}) {
        const UnderlineParts u = UnpackUnderline(c.word);
        EXPECT_EQ(u.style, c.style) << c.word;
        EXPECT_EQ(u.heavy, c.heavy) << c.word;
        EXPECT_EQ(u.low, c.low) << c.word;
    }
    // -1 becomes 1024, while other negative values become 0.
    EXPECT_EQ(NormalizeUnderline(-1), 1024);
    EXPECT_EQ(NormalizeUnderline(-5), 0);
}

TEST(FontRecordFace, FaceIsUpperCasedAndCutAt31) {
    FontRecord r;
    SetFontFace(r, "times new roman", 100);
    EXPECT_STREQ(r.face, "TIMES NEW ROMAN");
    const std::string forty(40, 'q');
    SetFontFace(r, forty.c_str(), 40);
    // Faces are cut at 31 characters; the length argument also limits the copy, so 5 turns "Arial
    // Narrow" into "ARIAL".
    EXPECT_EQ(std::string(r.face), std::string(31, 'Q'));
    SetFontFace(r, "Arial Narrow", 5);
    EXPECT_STREQ(r.face, "ARIAL");
}

}  // namespace

namespace {

class FontRealizeTest : public FontTableTest {};

TEST_F(FontRealizeTest, FormatsOfOneHashAreAllKeptPastTheProbeLimit) {
    // Width, shadow and raise move against each other, so every key sums to the same hash.
    auto key = [&](int i) {
        // Width, shadow and raise always sum to 40 (for example width 3, shadow 4, raise 33), and
        // the hash is asserted equal for every i. Width 0..11 and shadow 0..12 keep all 150 keys
        // distinct.
        FontRecord k = Key("Arial", 10);
        k.width = i % 12;
        k.shadow = i / 12;
        k.raise = 40 - k.width - k.shadow;
        return k;
    };
    const unsigned hash = FontIdentityHash(key(0), kFontHashSize);
    std::vector<int> made;
    for (int i = 0; i < 150; ++i) {
        ASSERT_EQ(FontIdentityHash(key(i), kFontHashSize), hash);
        made.push_back(FindOrAddFont(doc, key(i), -1, -1));
    }
    EXPECT_EQ(table.count, 151);
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(table.records[made[i]].width, key(i).width);
        EXPECT_EQ(table.records[made[i]].shadow, key(i).shadow);
        // Each key must still be found at its own index, so equal hashes never make a lookup fall
        // short or add a duplicate.
        EXPECT_EQ(FindOrAddFont(doc, key(i), -1, -1), made[i]) << i;
    }
    EXPECT_EQ(table.count, 151);
}

TEST_F(FontRealizeTest, SubstitutedFacesAreLearnedOnce) {
    const int a = FindOrAddFont(doc, Key("No Such Face Here", 12), -1, -1);
    const int b = FindOrAddFont(doc, Key("No Such Face Here", 14), -1, -1);
    // A face that does not exist gets a non-empty real face, shared by both sizes, while the
    // requested face is kept as given.
    EXPECT_STRNE(table.records[a].realFace, "");
    EXPECT_STREQ(table.records[a].realFace, table.records[b].realFace);
    EXPECT_STREQ(table.records[a].face, "NO SUCH FACE HERE");
    EXPECT_NE(table.records[a].screenFont, table.records[b].screenFont);
}

TEST_F(FontRealizeTest, APrinterGetsFontsAndMetricsOfItsOwn) {
    doc->printerDC = win::CreateDC(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(doc->printerDC, nullptr);
    const int arial = FindOrAddFont(doc, Key("Arial", 12), -1, -1);
    // With a printer DC, every record gets a printer font and printer metrics as well, the system
    // record 0 included.
    RealizeAllFonts(doc);
    for (int i : {0, arial}) {
        const FontRecord& r = table.records[i];
        EXPECT_NE(r.printerFont, nullptr);
        EXPECT_GT(r.printer.lineHeight, 0);
        EXPECT_GT(r.screen.lineHeight, 0);
    }
    FontRecord u = Key("Arial", 12);
    u.underline = kSingleUnderline;
    const int underlined = FindOrAddFont(doc, u, -1, -1);
    EXPECT_EQ(table.records[underlined].printerFont, table.records[arial].printerFont);
    FreeFontTable(doc);
    // The table is freed while the DC still exists, and the pointer is then cleared so the
    // document holds no deleted DC when TearDown runs.
    win::DeleteDC(doc->printerDC);
    doc->printerDC = nullptr;
}

}  // namespace

namespace {

TEST_F(FontRealizeTest, ShadowUnderlineAndRaiseShapeTheMetrics) {
    const int plain = FindOrAddFont(doc, Key("Arial", 12), -1, -1);
    const FontMetrics base = table.records[plain].screen;
    struct Case {
        const char* name;
        int underline;
        int shadow;
        int raise;
        int minDescent;
        int ascentChange;
    };
    // The expected metrics are relative to the plain record: a shadow adds 2 to the ascent and at
    // least 3 to the descent, and an underline needs a descent of 3, or 4 when heavy. Raising by 6
    // half-points adds 4 to the ascent, and lowering removes 4 and deepens the descent by 4.
    const Case cases[] = {
        {"shadow", 0, 0x2300, 0, base.descent + 3, 2},
        {"underline", kSingleUnderline, 0, 0, std::max(base.descent, 3), 0},
        {"heavy underline", kSingleUnderline | 0x100, 0, 0, std::max(base.descent, 4), 0},
        {"raised 6 half-points", 0, 0, 6, 1, 4},
        {"lowered 6 half-points", 0, 0, -6, base.descent + 4, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontRecord k = Key("Arial", 12);
        k.underline = c.underline;
        k.shadow = c.shadow;
        k.raise = c.raise;
        const int index = FindOrAddFont(doc, k, -1, -1);
        const FontRecord& r = table.records[index];
        EXPECT_GE(r.screen.descent, c.minDescent);
        EXPECT_EQ(r.screen.ascent, base.ascent + c.ascentChange);
        // However the parts are shifted, the line height stays ascent plus descent, and each
        // variant's base is the plain record.
        EXPECT_EQ(r.screen.lineHeight, r.screen.ascent + r.screen.descent);
        EXPECT_EQ(r.base, plain);
    }
}

}  // namespace
