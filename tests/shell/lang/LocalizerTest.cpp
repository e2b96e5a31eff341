/*
 * Checks the text tables of six languages and the lookup built on them. A key catalogue written
 * out here is compared with each table, then the texts are checked for whitespace, punctuation and
 * fixed translations. Those tests read tables they create themselves, whereas the lookup tests
 * install a table as the shared one and query it through the static call. That shared table
 * outlives a single test, so each lookup test installs what it needs before asking. The last test
 * covers the choice of a table from a locale code.
 */
#include "shell/lang/Localizer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/lang/EnglishLocalizer.h"
#include "shell/lang/FrenchLocalizer.h"
#include "shell/lang/GermanLocalizer.h"
#include "shell/lang/ItalianLocalizer.h"
#include "shell/lang/PortugueseLocalizer.h"
#include "shell/lang/SpanishLocalizer.h"

namespace bm {
namespace {

// Exists for these tests only, to name a table in the case lists; create() turns a value into a
// table.
enum class Language { ENGLISH, SPANISH, GERMAN, PORTUGUESE, FRENCH, ITALIAN };

// Holds a factory and not a finished table, because installing one gives its ownership away and
// each use therefore needs a new one.
struct Table {
    Language language;
    const char* name;
    std::function<std::unique_ptr<Localizer>()> create;
};

const std::vector<Table>& allTables() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Table> tables = {
        {Language::ENGLISH, "English", [] { return std::make_unique<EnglishLocalizer>(); }},
        {Language::SPANISH, "Spanish", [] { return std::make_unique<SpanishLocalizer>(); }},
        {Language::GERMAN, "German", [] { return std::make_unique<GermanLocalizer>(); }},
        {Language::PORTUGUESE, "Portuguese", [] { return std::make_unique<PortugueseLocalizer>(); }},
        {Language::FRENCH, "French", [] { return std::make_unique<FrenchLocalizer>(); }},
        {Language::ITALIAN, "Italian", [] { return std::make_unique<ItalianLocalizer>(); }},
    };
    return tables;
}

// Makes a new table for the language on each call. The null at the end is for a language without a
// row in allTables(); the six values above each have one.
std::unique_ptr<Localizer> create(Language language) {
    for (const auto& t : allTables()) {
        if (t.language == language) return t.create();
    }
    return nullptr;
}

// The key catalogue, by use.
std::set<std::string> catalogue() {
    // A set drops duplicates silently, so a key listed twice would not show here but in the fixed
    // size that the catalogue test asserts.
    std::set<std::string> keys;
    for (const char* prefix : {"objectiveTitle", "objectiveDesc", "wonObjectiveTitle", "failCloseDescription",
                               "endGameDesc", "tutorial"}) {
        // Six families numbered 1 to 9 give 54 keys. With "item_desc_1" and the 89 listed below,
        // that makes 144.
        for (int i = 1; i <= 9; ++i)
            keys.insert(prefix + std::to_string(i));
    }
    keys.insert("item_desc_1");
    for (const char* key :
         {"invite msg", "give energy msg", "request energy msg",
          // inbox fragments
          " and ", " & one other friend gave you energies!", " other friends gave you energies!",
          " gave you an energy!", " & one other friend need energies!", " other friends need energies!",
          " needs an energy!", " & one other friend need relics!", " other friends need relics!",
          " needs a relic!", " & one other friend gave you relics!", " other friends gave you relics!",
          " gave you a relic!",
          // episode unlock
          "Free unlock in:", "Unlock Episode!", "Episode Unlocked!", "Ask For Relics!", "ticketDialogDesc1",
          "ticketDialogDesc2", "ticketDialogDesc3",
          // status and errors
          "No Internet connection", "Check internet connection", "Purchase failed!", "Refill failed!",
          "Sync problems!", "Sync problems.", "Fail!", "Success!", "Have fun with your purchase!",
          "You pressed the exit button", "Out of moves!", "You will get it next time.", "coming soon",
          "Coming Soon!", "Get more energies!", "No more energies!", "Ask your friends for\nmore energies.",
          "Ask your friends for extra\nenergies or buy full energies now!", "Time to next energy:", "Full",
          "Good Luck!", "Congratulations!", "Loading...",
          // titles, labels and buttons
          "FREE", "Spin!", "Daily Lucky Wheel", "Our Games", "More", "Support", "Fan Page", "Rate",
          "Best\nValue", "Special Offer", "1st Day Only", "Share", "Community", "Tutorial", "WIN!", "LOSE",
          "Send Energies!", "Log out!", "GOAL", "3 Hammers", "Accept", "Play on", "Continue", "Messages",
          "Overview", "Search friend", "Connect!", "Retry", "Hammer Pack", "Select all", "Refill\nenergies",
          "Ask For Energies!", "Buy", "Send", "Ok", "Score", "Play!", "level", "Next", "Ask friends",
          "Highscore", "Invite friends", "Buy Gold Bars"}) {
        keys.insert(key);
    }
    return keys;
}

// Keeps the keys and leaves the texts out, so a table can be compared with the catalogue as a
// whole.
std::set<std::string> keysOf(const Localizer& table) {
    std::set<std::string> keys;
    for (const auto& [key, text] : table.dictionary())
        keys.insert(key);
    return keys;
}

TEST(LocalizerTablesTest, EveryTableHoldsExactlyTheCatalogue) {
    const auto expected = catalogue();
    // Guards the list itself: if a key were lost or repeated here, the comparisons below would run
    // against a wrong catalogue.
    ASSERT_EQ(expected.size(), 144u);
    for (const auto& t : allTables()) {
        const auto table = t.create();
        // Comparing whole sets catches a missing key as well as an extra one. A key added to the
        // game therefore has to go into the catalogue, the count above and the six tables
        // together.
        EXPECT_EQ(keysOf(*table), expected) << t.name;
        for (const auto& [key, text] : table->dictionary())
            EXPECT_FALSE(text.empty()) << t.name << ": " << key;
    }
}

TEST(LocalizerTablesTest, EnglishHasSeventyFiveKeysThatAreTheirOwnText) {
    const EnglishLocalizer english;
    // Counts the rows where English shows the key itself, such as "Retry". "Play!" is not counted,
    // as its text is "PLAY!". Changing one text to or from its key moves the total and has to be
    // followed here.
    int own = 0;
    for (const auto& [key, text] : english.dictionary())
        own += key == text ? 1 : 0;
    EXPECT_EQ(own, 75);
}

// Spaces at either end belong to the inbox fragments only; a text keeps exactly the key's edges, so the
// caller's joins with names and numbers read right. Line breaks sit only inside a text.
TEST(LocalizerTablesTest, TextsKeepTheKeysEdgeSpacesAndNoStrayWhitespace) {
    for (const auto& t : allTables()) {
        const auto table = t.create();
        for (const auto& [key, text] : table->dictionary()) {
            // front() and back() are undefined on an empty string, so such a text has to be passed
            // over before the edges are read.
            if (text.empty()) continue;  // reported by the catalogue test
            // Compares two yes-or-no answers, so both must have the space or both must lack it. "
            // and " with the text " & " passes; with "&" it would fail, and a joined sentence
            // would lose its gap.
            EXPECT_EQ(key.front() == ' ', text.front() == ' ') << t.name << ": [" << text << "]";
            EXPECT_EQ(key.back() == ' ', text.back() == ' ') << t.name << ": [" << text << "]";
            EXPECT_NE(text.front(), '\n') << t.name << ": " << key;
            EXPECT_NE(text.back(), '\n') << t.name << ": " << key;
            // Besides double spaces, the checks from here on reject a space on either side of a
            // line break, and tabs.
            EXPECT_EQ(text.find("  "), std::string::npos) << t.name << ": [" << text << "]";
            EXPECT_EQ(text.find(" \n"), std::string::npos) << t.name << ": [" << text << "]";
            EXPECT_EQ(text.find("\n "), std::string::npos) << t.name << ": [" << text << "]";
            EXPECT_EQ(text.find('\t'), std::string::npos) << t.name << ": " << key;
        }
    }
}

TEST(LocalizerTablesTest, GameNameStaysUntranslated) {
    for (const auto& t : allTables()) {
        // The temporary table lives until the whole statement has ended, so searching its text
        // here is valid.
        EXPECT_NE(t.create()->getLocalizedStringByCode("invite msg").find("Brightmoss"), std::string::npos)
            << t.name;
    }
}

TEST(LocalizerTablesTest, RightSingleQuoteOnlyInOneEnglishAndOneGermanText) {
    // In UTF-8 this character takes three bytes, so it is searched for as a string and not as a
    // single char.
    const std::string quote = "\u2019";
    for (const auto& t : allTables()) {
        const auto table = t.create();
        int count = 0;
        for (const auto& [key, text] : table->dictionary())
            count += text.find(quote) != std::string::npos;
        const bool expected = t.language == Language::ENGLISH || t.language == Language::GERMAN;
        EXPECT_EQ(count, expected ? 1 : 0) << t.name;
    }
}

// Rows fixed for all five other languages; the few mended typos are written as mended.
TEST(LocalizerTablesTest, GivenRowsOfTheOtherLanguages) {
    // The rows below are filled in by position, so the order of these fields is the order of the
    // columns. A new language needs a field here, a text in each row and a check in the loop.
    struct Row {
        const char* key;
        const char* spanish;
        const char* german;
        const char* portuguese;
        const char* french;
        const char* italian;
    };
    // Line breaks need not match the key's: "Best\nValue" is the single line "Günstig" in German,
    // while "Ask friends" is split in two in French.
    const Row rows[] = {
        {"invite msg", "¡Únete y juega Brightmoss conmigo!", "Spiele Brightmoss mit mir!",
         "Venha jogar Brightmoss comigo!", "Viens jouer à Brightmoss avec moi !",
         "Vieni a giocare a Brightmoss con me!"},
        {" and ", " y otros ", " & ", " e mais ", " et ", " e "},
        {" other friends gave you energies!", " amigos te regalaron energías",
         " weitere Freunde haben dir Energien gegeben!", " amigos te deram energias!",
         " autres amis vous ont donné des énergies !", " altri amici ti hanno dato delle energie!"},
        {" other friends need energies!", " amigos necesitan energías", " weitere Freunde brauchen Energien!",
         " amigos precisam de energias!", " autres amis ont besoin d'énergies !",
         " altri amici hanno bisogno di energie!"},
        {"level", "nivel", "level", "nível", "niveau", "livello"},
        {"objectiveTitle1", "¡Explota la poción!", "Öffne den Trank!", "Estoure a poção!",
         "Éclatez la potion !", "Stappa la pozione!"},
        {"objectiveDesc1", "explota la poción", "öffne den Trank", "estourar a poção", "éclatez la potion",
         "stappa la pozione"},
        {"wonObjectiveTitle1", "¡Has explotado todas las pociones!", "Du hast alle Tränke geöffnet!",
         "Você estourou todas as poções!", "Vous avez éclaté toutes les potions !",
         "Hai stappato tutte le pozioni!"},
        {"failCloseDescription1", "¡Sólo queda 1 poción!", "Es ist nur ein Trank übrig!",
         "Só resta uma poção!", "Il ne reste qu'une potion !", "Resta solo 1 pozione!"},
        {"endGameDesc1", "¡No has explotado todas las pociones!", "Du hast nicht alle Tränke geöffnet!",
         "Você não estourou todas as poções!", "Vous n'avez pas éclaté toutes les potions !",
         "Non hai stappato tutte le pozioni!"},
        {"tutorial1", "Combina las joyas de colores específicos", "Kombiniere die spezifische Farbe Juwelen",
         "Combine as jóias de cores específicas", "Assortissez les bijoux de couleurs spécifiques",
         "Combina i gioielli di colore specifico"},
        {"item_desc_1", "Rompe cualquier joya que te está complicando la vida con este martillo.",
         "Zerstöre jedes Juwel mit diesem magischen Hammer.",
         "Destrua qualquer jóia com este martelo mágico.",
         "Ecrasez les bijoux qui vous donnent du fil à retordre avec ce marteau magique.",
         "Distruggi il gioiello che ti ostacola con questo martello"},
        {"Best\nValue", "Mejor\nPrecio", "Günstig", "Melhor\nOferta", "Meilleure\nOffre", "Affare!"},
        {"Refill\nenergies", "Rellena\nenergías", "Fülle die\nEnergien auf", "Recarregar\nenergias",
         "Faire le\nplein", "Riempi\nenergie"},
        {"Ask friends", "Pedir a amigos", "Frag Freunde", "Peça aos amigos", "Demander\naux amis",
         "Chiedi agli amici"},
        {"Ask your friends for\nmore energies.", "Pide a tus amigos\nmás energías.",
         "Bitte deine Freunde\num neue Energien.", "Peça mais energias\naos seus amigos.",
         "Demandez plus d'énergies\nà vos amis", "Chiedi agli amici\naltre energie."},
        {"Ask your friends for extra\nenergies or buy full energies now!",
         "¡Pide energías extra a tus amigos\no compra energías completas ahora!",
         "Bitte deine Freunde um extra Energien\noder kaufe jetzt volle Energien!",
         "Peça mais energias aos seus amigos\nou compre energias completas agora!",
         "Demandez plus d'énergies à vos amis\nou achetez un plein instantané !",
         "Chiedi energie extra ai tuoi amici\no acquistale ora!"},
        {"Sync problems.", "Por favor, comprueba tu\nconexión, recibirás\ntu adquisición pronto.",
         "Bitte überprüfe deine Verbindung.\nDu solltest deinen Einkauf bald erhalten.",
         "Por favor, verifique sua\nconexão. Você receberá\nsua compra em breve.",
         "Veuillez vérifier votre connexion internet, vous devriez recevoir votre achat d'ici peu.",
         "Controlla la tua\nconnessione, dovresti ricevere\nil tuo acquisto tra poco."},
    };
    // The tables are asked directly and not installed, so this test neither depends on the shared
    // table nor changes it.
    const SpanishLocalizer spanish;
    const GermanLocalizer german;
    const PortugueseLocalizer portuguese;
    const FrenchLocalizer french;
    const ItalianLocalizer italian;
    for (const auto& row : rows) {
        EXPECT_EQ(spanish.getLocalizedStringByCode(row.key), row.spanish);
        EXPECT_EQ(german.getLocalizedStringByCode(row.key), row.german);
        EXPECT_EQ(portuguese.getLocalizedStringByCode(row.key), row.portuguese);
        EXPECT_EQ(french.getLocalizedStringByCode(row.key), row.french);
        EXPECT_EQ(italian.getLocalizedStringByCode(row.key), row.italian);
    }
}

TEST(LocalizerLookupTest, InstalledTableAnswersExactKeys) {
    struct Case {
        Language language;
        const char* key;
        const char* expected;
    };
    // Several English texts differ from their keys, which shows that the table was really
    // consulted: "Buy Gold Bars" must give "Buy Gold Coins", where the fallback would give the
    // key.
    const Case cases[] = {
        {Language::ENGLISH, "Play!", "PLAY!"},
        {Language::ENGLISH, "level", "Level"},
        {Language::ENGLISH, " and ", " & "},
        {Language::ENGLISH, "Retry", "Retry"},
        {Language::ENGLISH, "objectiveTitle3", "Save the crown!"},
        {Language::ENGLISH, "tutorial9", "Match 4 jewels in a square to make a cloud"},
        {Language::ENGLISH, "Buy Gold Bars", "Buy Gold Coins"},
        {Language::SPANISH, "level", "nivel"},
        {Language::GERMAN, "Best\nValue", "Günstig"},
        {Language::FRENCH, "Ask friends", "Demander\naux amis"},
        {Language::PORTUGUESE, "invite msg", "Venha jogar Brightmoss comigo!"},
    };
    for (const auto& c : cases) {
        // Hands a new table over in each round, so a row does not depend on the language the row
        // before it left installed.
        Localizer::assignSingleton(create(c.language));
        EXPECT_EQ(Localizer::getLocalizedStringFor(c.key), c.expected) << c.key;
    }
}

TEST(LocalizerLookupTest, KeyMissingFromTheTableComesBackUnchanged) {
    // Near misses of real keys, which must not be matched loosely. " and " is a key, but the forms
    // that lack one or both spaces are not; "Tutorial" and "tutorial1" are keys, but "tutorial"
    // and "Tutorial1" are not.
    const char* missing[] = {
        "Level",  // case differs from "level"
        "LEVEL",
        "level ",
        " level",
        "and",
        " and",
        "and ",
        "Retry ",
        "retry",
        "Best Value",       // a space where the key has a line break
        "Best\\nValue",     // the two characters, not a line break
        "Connection Lost",  // no table holds it
        "objectiveTitle0",  // family number without a row
        "objectiveTitle10",
        "objectiveTitle01",
        "tutorial",
        "Tutorial1",
        "item_desc_2",
        "",
    };
    // Repeated for the six tables, as a stray key in a single one would break the rule for that
    // language only.
    for (const auto& t : allTables()) {
        Localizer::assignSingleton(t.create());
        for (const char* key : missing) {
            // The result is compared with the key character for character, so a trimmed or
            // re-cased answer fails too. The empty key must give an empty text.
            EXPECT_EQ(Localizer::getLocalizedStringFor(key), key) << t.name << ": [" << key << "]";
        }
    }
}

TEST(LocalizerLookupTest, AssigningReplacesTheTable) {
    Localizer::assignSingleton(std::make_unique<EnglishLocalizer>());
    EXPECT_EQ(Localizer::getLocalizedStringFor("level"), "Level");
    // "level" serves as the probe because its text differs in each state: "Level" in English,
    // "livello" in Italian and the bare key without a table.
    Localizer::assignSingleton(std::make_unique<ItalianLocalizer>());
    EXPECT_EQ(Localizer::getLocalizedStringFor("level"), "livello");
    // Null is allowed and takes the table away. Lookups then return the key, and no table is
    // installed when this test ends.
    Localizer::assignSingleton(nullptr);
    EXPECT_EQ(Localizer::getLocalizedStringFor("level"), "level");
}

TEST(LocalizerChoiceTest, LocaleCodePicksTheTable) {
    // Codes that match none of the five, such as "nl_NL" or an empty one, fall back to English. In
    // "de_es" both de and es occur, and es wins because it is looked for earlier, although it
    // stands later in the text.
    const std::pair<const char*, Language> cases[] = {
        {"es_LA", Language::SPANISH},
        {"pt_BR", Language::PORTUGUESE},
        {"fr_FR", Language::FRENCH},
        {"de_DE", Language::GERMAN},
        {"it_IT", Language::ITALIAN},
        {"en_US", Language::ENGLISH},
        {"th_TH", Language::ENGLISH},
        {"nl_NL", Language::ENGLISH},
        {"", Language::ENGLISH},
        // The first code found in the order es, pt, fr, de, it decides, wherever it stands; letter case
        // counts.
        {"de_es", Language::SPANISH},
        {"xx_pt", Language::PORTUGUESE},
        {"it_fr", Language::FRENCH},
        {"de_it", Language::GERMAN},
        {"ES_LA", Language::ENGLISH},
    };
    for (const auto& [locale, language] : cases) {
        const auto table = Localizer::createForLocale(locale);
        // Has to stop the test on null, because the table is dereferenced below to find its type.
        ASSERT_NE(table, nullptr) << locale;
        const auto expected = create(language);
        // typeid on the objects compares the classes behind the base pointers, so no text has to
        // be looked up to tell which language was chosen.
        EXPECT_EQ(typeid(*table), typeid(*expected)) << locale;
    }
}

}  // namespace
}  // namespace bm
