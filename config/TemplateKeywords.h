#pragma once
// Vocabulary of the XML block templates: per block type the element name
// and, by parameter number, the attribute names.
#include <QByteArray>
#include <cstdint>

// Name number ParTextNr (1 = element, 2..25 = attributes) of the first row
// whose ModuleType matches and whose ModuleType2 is 0 or matches; empty
// when nothing matches. ParTextNr above 25 reports an internal error.
QByteArray TemplateKeyword(int32_t ModuleType, int32_t ModuleType2, int ParTextNr);

// ModuleType of the first row whose element name equals `name` exactly
// (case-sensitive), and its ModuleType2; -1 and 0 when there is none.
int32_t TemplateModuleTypeByName(const QByteArray& name, int32_t& ModuleType2);

// Number of rows of the table.
int TemplateKeywordRowCount();
