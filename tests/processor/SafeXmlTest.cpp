/*
 * Checks parseXmlSafely from both sides. Accepted texts also go through juce::parseXML, and the
 * two trees must be equivalent. Refused texts go to parseXmlSafely alone and must give null,
 * because some of them would exhaust the stack of the parser it guards. Between them the tests fix
 * the nesting limit at 64 levels, with the outermost element counted as level 1.
 */
#include "processor/SafeXml.h"

#include <gtest/gtest.h>

namespace
{
    std::string repeated (const std::string& text, int times)
    {
        std::string result;

        for (int i = 0; i < times; ++i)
            result += text;

        return result;
    }

    /** Elements nested depth levels deep, the outermost included, each opened by open. */
    juce::String nested (int depth, const std::string& open = "<a>", const std::string& between = "")
    {
        // The between text follows each opening tag, so an element placed there sits one level
        // below the tag before it: nested (2, "<a>", "<b/>") gives <a><b/><a><b/></a></a>, whose
        // deepest element is at level 3.
        return juce::String (repeated (open + between, depth) + repeated ("</a>", depth));
    }
} // namespace

TEST (SafeXml, ReadsWhatTheParserReadsUpToSixtyFourLevels)
{
    // These texts are unusual but readable: markup characters inside quotes, comments and CDATA, a
    // comment between attributes, and junk after the root. They keep the scan from becoming
    // stricter than the parser.
    const juce::String cases[] {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <ZAVVORN preset=\"A &amp; B\" version=\"1.0.0\"><PARAM id=\"a_on\" value=\"1.0\"/></ZAVVORN>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ZAVPRESET product=\"ZAV-VORN\">\r\n  <P id=\"a_on\" v=\"1.0\"/>\r\n</ZAVPRESET>\r\n",
        "<!-- before --><?pi data?>\n<r a='single' b=\"with > and /> inside\" <!-- between --> c = \"spaced\" ><!-- </r> --></r>",
        "<r>text &lt;&gt;&amp;&quot;&apos;&#13;&#x41;&AMP; and > too<![CDATA[<a></r>]]><e/>< e2 /></r> trailing <junk",
        juce::String::fromUTF8 ("<r><a x=\"&#10;&#x1F600;\">caf\xc3\xa9</a></r>"),
        nested (64),
        nested (63, "<a x=\"1\">", "<b/>"), // the innermost empty element at level 64
    };

    for (const auto& text : cases)
    {
        // The plain parser supplies the expected tree, so a case added here must be one it accepts
        // and can read without running out of stack.
        const auto expected = juce::parseXML (text);
        ASSERT_NE (expected, nullptr) << text.substring (0, 100);

        const auto parsed = parseXmlSafely (text);
        ASSERT_NE (parsed, nullptr) << text.substring (0, 100);
        // The false argument makes attribute order count as well.
        EXPECT_TRUE (parsed->isEquivalentTo (expected.get(), false)) << text.substring (0, 100);
    }
}

TEST (SafeXml, RefusesDeepNestingHoweverItIsWritten)
{
    // Each text passes level 64 by a different spelling. The second stops at 64 open elements and
    // crosses the limit only with the empty element inside the last one.
    const struct
    {
        const char* what;
        juce::String text;
    } cases[] = {
        { "65 levels", nested (65) },
        { "an empty element at level 65", nested (64, "<a>", "<b/>") },
        { "100 levels", nested (100) },
        { "100000 levels", nested (100000) },
        { "never closed", juce::String (repeated ("<a>", 100000)) },
        { "white space before each name", nested (100, "< a >") },
        // A scan that took these for closing tags would count too few levels.
        { "\"/>\" inside attribute values", nested (100, "<a x=\"/>\" y='/>'>") },
        { "closing tags inside comments", nested (100, "<a>", "<!--</a>-->") },
        { "closing tags inside CDATA", nested (100, "<a>", "<![CDATA[</a>]]>") },
        { "closing tags inside processing instructions", nested (100, "<a>", "<?p </a>?>") },
        { "closing tags after a comment between attributes", nested (100, "<a <!-- ' --> x='1'>") },
    };

    // The expectation is non-fatal, so one accepted text does not hide the results of the cases
    // after it.
    for (const auto& c : cases)
        EXPECT_EQ (parseXmlSafely (c.text), nullptr) << c.what;
}

TEST (SafeXml, RefusesWhatTheParserReadsDifferentlyFromTheScan)
{
    // The scan and the parser must agree on where each tag starts and ends, or the counted depth
    // says nothing about the real recursion. Texts on which they could disagree are therefore
    // refused outright, even harmless ones such as a bare ampersand.
    const struct
    {
        const char* what;
        const char* text;
    } cases[] = {
        // Its entities expand recursively: this one overflows the parser's stack at once.
        { "document type declaration", "<!DOCTYPE r [<!ENTITY b \"&xb;\">]><r>&b;</r>" },
        { "unknown entity: the parser skips to the next ';'", "<r a=\"&x\"><b/>;\"/></r>" },
        { "entity without ';'", "<r>Rock & Roll</r>" },
        { "numeric entity without digits", "<r>&#;</r>" },
        { "hexadecimal entity at the end: the parser reads past it", "<r a=\"&#x" },
        { "decimal entity too long", "<r>&#1234567890123;</r>" },
        { "'<' inside an attribute value", "<r a=\"<b>\"/>" },
        { "unquoted attribute value", "<r a=1><b/></r>" },
        { "attribute without value", "<r a><b/></r>" },
        { "stray character in a tag", "<r \"x\"></r>" },
        { "tag without a name", "<r><!x/></r>" },
        { "unterminated comment", "<r><!-- </r>" },
        { "unterminated CDATA", "<r><![CDATA[ </r>" },
        { "closing tag without '>'", "<r></r" },
        { "not closed", "<r><a></a>" },
        { "text before the element", "x<r/>" },
        { "empty", "" },
        { "only white space", " \r\n\t" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseXmlSafely (c.text), nullptr) << c.what;
}
