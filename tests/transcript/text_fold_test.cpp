// Folding for the transcript's search: case and accents go, other letters
// stay as written.
#include "transcript/text_fold.h"

#include <gtest/gtest.h>

namespace transcript {
namespace {

TEST(TextFoldTest, CaseAndAccentsFoldAway) {
  const struct {
    const char* text;
    const char* folded;
  } cases[] = {
      {"Résumé", "resume"},
      {"RÉSUMÉ", "resume"},
      {"Re\xCC\x81sume\xCC\x81", "resume"},  // combining acute accents
      {"Straße", "strasse"},
      {"Ærø Œuvre", "aero oeuvre"},
      {"Łódź Škoda Ğ", "lodz skoda g"},
      {"ÑANDÚ", "nandu"},
      {"Где КЛЮЧ?", "где ключ?"},
      {"ΚΛΕΙΔΙ", "κλειδι"},
      {"2 × 3 ÷ 1", "2 × 3 ÷ 1"},
      {"鍵はどこ", "鍵はどこ"},
      {"one\rtwo\nthree\tfour", "one two three four"},
      {"broken \xC3 byte", "broken \xC3 byte"},
      {"cut at the end \xE2\x82", "cut at the end \xE2\x82"},
      {"", ""},
      // Eight bytes at a time, and the bytes left over one by one.
      {"AZaz@[`{ \x01\x1F\x7F" "0123ABCDEFGHIJKLMNOPQRSTUVWXYZ",
       "azaz@[`{   \x7F" "0123abcdefghijklmnopqrstuvwxyz"},
      {"ABCDEFGÉHIJKLMNOP", "abcdefgehijklmnop"},
      // Whole words and the bytes left over.
      {"ABCDEFGH", "abcdefgh"},
      {"Where IS the KEY?", "where is the key?"},
      {"Nine\rBYTES", "nine bytes"},
      // A longer sequence within a word, and at the very start and end.
      {"AÉ", "ae"},
      {"ÉCOLE", "ecole"},
      {"CAFÉ", "cafe"},
      {"ab鍵CD", "ab鍵cd"},
  };
  for (const auto& c : cases) EXPECT_EQ(Folded(c.text), c.folded) << c.text;
}

}  // namespace
}  // namespace transcript
