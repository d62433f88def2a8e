#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Parses an XML document with juce::XmlDocument, but only after a scan of the text (no
    recursion) has shown that its elements nest at most 64 levels. The parser recurses once per
    level, so a deeply nested state block or preset file would otherwise overflow the stack of
    the thread reading it; such a text gives nullptr, as unreadable text does.

    The scan follows the parser's own reading of comments, processing instructions, CDATA,
    attribute values and entities. What the parser would read differently from the scan is
    refused as well: a document type declaration (its entities expand recursively), entity
    references other than the five named and the numeric ones, '<' inside an attribute value
    and any tag the parser cannot read. Nothing this product writes contains them. */
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text);
