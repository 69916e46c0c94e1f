#pragma once
// What the GSM number pick window offers and does with a pick: the country
// calling codes (ITU-T E.164) and the SMS service-centre numbers of the
// mobile operators, and how a result changes the caller's number.
#include <QByteArray>
#include <QString>
#include <QStringList>

// "Germany" padded to 33 characters, then "+49".
QStringList CountryCodeItems();
// Item 0 " ---", then the operators, each name padded to 27 characters and
// followed by its service-centre number where one is known.
QStringList SMSOperatorItems();
// The country preselected for the texts of a language offset.
int CountryCodeDefaultIndex(int languageOffset);

// Pick results: "I" + a country code to put in front of the number, "X" +
// a service-centre number that replaces it; empty for nothing.
QByteArray CountryCodePickResult(const QString& countryItem);
QByteArray OperatorPickResult(const QString& operatorItem);
// The caller's number text after a pick.
QByteArray ApplyCountryCodeSMSCPick(const QByteArray& text, const QByteArray& smscNo);
