#include "SafeXml.h"

#include <cstring>

namespace
{
    // Far more than any file of this product needs (two levels), far fewer than a small stack holds.
    constexpr int maxNestingDepth = 64;

    using Text = juce::String::CharPointerType;

    bool startsWith (Text p, const char* prefix)
    {
        return p.compareUpTo (juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
    }

    /** Moves p past the end of the next occurrence of terminator; false when there is none. */
    bool skipPast (Text& p, const char* terminator)
    {
        const auto found = p.indexOf (juce::CharPointer_ASCII (terminator));

        if (found < 0)
            return false;

        p += found + (int) std::strlen (terminator);
        return true;
    }

    /** White space, comments and processing instructions, as the parser skips them between
        tokens; false at the end of the text or in an unterminated comment. */
    bool skipSpace (Text& p)
    {
        for (;;)
        {
            p.incrementToEndOfWhitespace();

            if (p.isEmpty())
                return false;

            if (startsWith (p, "<!--"))
            {
                p += 4;

                if (! skipPast (p, "-->"))
                    return false;
            }
            else if (startsWith (p, "<?"))
            {
                p += 2;

                if (! skipPast (p, "?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    /** The ASCII part of the parser's name characters; any other character ends a name. */
    bool isNameCharacter (juce::juce_wchar c)
    {
        return (c < 128 && juce::CharacterFunctions::isLetterOrDigit ((char) c)) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    /** At '&': one of the references the parser reads up to its ';' and no further. */
    bool skipEntity (Text& p)
    {
        ++p;

        for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = (int) std::strlen (name);

            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
            {
                p += length;
                return true;
            }
        }

        if (*p != '#')
            return false;

        ++p;
        const bool hex = *p == 'x' || *p == 'X';

        if (hex)
            ++p;

        int digits = 0;

        for (; hex ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : (*p >= '0' && *p <= '9'); ++p)
            ++digits;

        if (digits == 0 || digits > (hex ? 8 : 12) || *p != ';')
            return false;

        ++p;
        return true;
    }

    /** At the opening quote of an attribute value: moves past the closing one. */
    bool skipQuoted (Text& p)
    {
        const auto quote = *p;

        for (++p;;)
        {
            const auto c = *p;

            if (c == quote)
            {
                ++p;
                return true;
            }

            if (c == 0 || c == '<')
                return false;

            if (c != '&')
                ++p;
            else if (! skipEntity (p))
                return false;
        }
    }

    /** After a tag's name: moves past its attributes and the closing ">" or "/>". */
    bool skipAttributes (Text& p, bool& isEmptyElement)
    {
        for (;;)
        {
            if (! skipSpace (p))
                return false;

            if (*p == '/' && p[1] == '>')
            {
                p += 2;
                isEmptyElement = true;
                return true;
            }

            if (*p == '>')
            {
                ++p;
                isEmptyElement = false;
                return true;
            }

            if (! isNameCharacter (*p))
                return false;

            while (isNameCharacter (*p))
                ++p;

            if (! skipSpace (p) || *p != '=')
                return false;

            ++p;

            if (! skipSpace (p) || (*p != '"' && *p != '\'') || ! skipQuoted (p))
                return false;
        }
    }

    /** Walks the document element and everything in it as the parser does, counting the open
        elements instead of recursing. */
    bool nestsWithinLimit (Text p)
    {
        if (! skipSpace (p) || *p != '<')
            return false;

        for (int depth = 0;;)
        {
            // At the '<' of a start tag; the parser allows white space before the name.
            ++p;

            if (! skipSpace (p) || ! isNameCharacter (*p) || ++depth > maxNestingDepth)
                return false;

            while (isNameCharacter (*p))
                ++p;

            bool isEmptyElement = false;

            if (! skipAttributes (p, isEmptyElement))
                return false;

            if (isEmptyElement && --depth == 0)
                return true;

            // The content of the innermost open element, up to the next start tag.
            for (;;)
            {
                if (! skipSpace (p))
                    return false;

                if (*p != '<')
                {
                    // Text, up to the next tag.
                    while (*p != '<')
                    {
                        if (*p == 0)
                            return false;

                        if (*p != '&')
                            ++p;
                        else if (! skipEntity (p))
                            return false;
                    }

                    continue;
                }

                if (p[1] == '/')
                {
                    if (! skipPast (p, ">"))
                        return false;

                    if (--depth == 0)
                        return true;

                    continue;
                }

                if (startsWith (p, "<![CDATA["))
                {
                    p += 9;

                    if (! skipPast (p, "]]>"))
                        return false;

                    continue;
                }

                break;
            }
        }
    }
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text)
{
    if (! nestsWithinLimit (text.getCharPointer()))
        return {};

    return juce::XmlDocument::parse (text);
}
