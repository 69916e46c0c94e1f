/*
 * Provides the items of two pick lists, country calling codes and SMS service-centre numbers, and
 * turns a picked item into a short tagged result. ApplyCountryCodeSMSCPick applies that result to
 * a phone-number text: "I" followed by a code puts the code in front of the number, and "X"
 * followed by a number replaces the text. Each item carries its code or number after a '+', and
 * the pick functions look for that '+' again, so the item layout and the parsing must stay in
 * step. CountryCodeDefaultIndex picks the preselected country from a language offset.
 */
#include "blocks/station/ports/CountryCodeSMSC.h"

#include "common/StrUtils.h"

#include <iterator>
#include <utility>

namespace {

// One country row. Code holds the calling code without '+', and the same code can appear in more
// than one row.
struct Country
{
    const char* Name; // UTF-8
    int Code;
};

// In list order.
constexpr Country Countries[] = {
    {"Afghanistan", 93},
    {"Albania", 355},
    {"Algeria", 213},
    {"Andorra", 376},
    {"Angola", 244},
    {"Argentina", 54},
    {"Armenia", 374},
    {"Aruba", 297},
    {"Ascension Island", 247},
    {"Australia", 61},
    {"Austria", 43},
    {"Azerbaijan", 994},
    {"Bahrain", 973},
    {"Bangladesh", 880},
    {"Belarus", 375},
    {"Belgium", 32},
    {"Belize", 501},
    {"Benin", 229},
    {"Bhutan", 975},
    {"Bolivia", 591},
    {"Bosnia and Herzegovina", 387},
    {"Botswana", 267},
    {"Brazil", 55},
    {"Brunei Darussalam", 673},
    {"Bulgaria", 359},
    {"Burkina Faso", 226},
    {"Burundi", 257},
    {"Cambodia", 855},
    {"Cameroon", 237},
    {"Canada, Caribbean nations", 1},
    {"Cape Verde", 238},
    {"Central African Republic", 236},
    {"Chad", 235},
    {"Chile", 56},
    {"Colombia", 57},
    {"Comoros", 269},
    {"Cook Islands", 682},
    {"Costa Rica", 506},
    {"C\u00f4te d'Ivoire", 225},
    {"Croatia", 385},
    {"Cuba", 53},
    {"Cyprus", 357},
    {"Czech Republic", 420},
    {"Democratic Republic of the Congo", 243},
    {"Denmark", 45},
    {"Diego Garcia", 246},
    {"Djibouti", 253},
    {"Ecuador", 593},
    {"Egypt", 20},
    {"El Salvador", 503},
    {"Equatorial Guinea", 240},
    {"Eritrea", 291},
    {"Estonia", 372},
    {"Ethiopia", 251},
    {"Falkland Islands", 500},
    {"Faroe Islands", 298},
    {"Federated States of Micronesia", 691},
    {"Fiji", 679},
    {"Finland", 358},
    {"France", 33},
    {"French Guiana", 594},
    {"French Polynesia", 689},
    {"Gabon", 241},
    {"Gambia", 220},
    {"Georgia", 995},
    {"Germany", 49},
    {"Ghana", 233},
    {"Gibraltar", 350},
    {"Greece", 30},
    {"Greenland", 299},
    {"Guadeloupe", 590},
    {"Guatemala", 502},
    {"Guinea", 224},
    {"Guinea Bissau", 245},
    {"Guyana", 592},
    {"Haiti", 509},
    {"Honduras", 504},
    {"Hong Kong", 852},
    {"Hungary", 36},
    {"Iceland", 354},
    {"India", 91},
    {"Iran", 98},
    {"Iraq", 964},
    {"Israel", 972},
    {"Italy and Vatican City", 39},
    {"Japan", 81},
    {"Jordan", 962},
    {"Kenya", 254},
    {"Kiribati (Gilbert Islands)", 686},
    {"Kuwait", 965},
    {"Kyrgyzstan", 996},
    {"Laos", 856},
    {"Latvia", 371},
    {"Lebanon", 961},
    {"Lesotho", 266},
    {"Liberia", 231},
    {"Libya", 218},
    {"Liechtenstein", 423},
    {"Lithuania", 370},
    {"Luxembourg", 352},
    {"Macau", 853},
    {"Madagascar", 261},
    {"Malawi", 265},
    {"Malaysia", 60},
    {"Maldives", 960},
    {"Mali", 223},
    {"Malta", 356},
    {"Marshall Islands", 692},
    {"Martinique", 596},
    {"Mauritania", 222},
    {"Mauritius", 230},
    {"Mayotte and R\u00e9union", 262},
    {"Mexico", 52},
    {"Moldova", 373},
    {"Monaco, Kosovo", 377},
    {"Mongolia", 976},
    {"Montenegro", 382},
    {"Morocco", 212},
    {"Mozambique", 258},
    {"Myanmar", 95},
    {"Namibia", 264},
    {"Nauru", 674},
    {"Nepal", 977},
    {"Netherlands Antilles", 599},
    {"New Caledonia", 687},
    {"New Zealand", 64},
    {"Nicaragua", 505},
    {"Niger", 227},
    {"Nigeria", 234},
    {"Niue Island", 683},
    {"North Korea", 850},
    {"Norway", 47},
    {"Oman", 968},
    {"Pakistan", 92},
    {"Palau", 680},
    {"Panama", 507},
    {"Papua New Guinea", 675},
    {"Paraguay", 595},
    {"People's Republic of China", 86},
    {"Peru", 51},
    {"Philippines", 63},
    {"Poland", 48},
    {"Portugal", 351},
    {"Qatar", 974},
    {"Republic of Ireland", 353},
    {"Republic of Macedonia", 389},
    {"Republic of the Congo", 242},
    {"Romania", 40},
    {"Russia, Kazakhstan.", 7},
    {"Rwanda", 250},
    {"Saint Helena, Tristan da Cunha", 290},
    {"Saint Pierre and Miquelon", 508},
    {"Samoa", 685},
    {"San Marino", 378},
    {"S\u00e3o Tom\u00e9 and Pr\u00edncipe", 239},
    {"Saudi Arabia", 966},
    {"Senegal", 221},
    {"Serbia", 381},
    {"Seychelles", 248},
    {"Sierra Leone", 232},
    {"Singapore", 65},
    {"Slovakia", 421},
    {"Slovenia", 386},
    {"Solomon Islands", 677},
    {"Somalia", 252},
    {"South Africa", 27},
    {"South Korea", 82},
    {"Spain", 34},
    {"Sri Lanka", 94},
    {"Sudan", 249},
    {"Suriname", 597},
    {"Swaziland", 268},
    {"Sweden", 46},
    {"Switzerland", 41},
    {"Syria", 963},
    {"Taiwan, Republic of China", 886},
    {"Tajikistan", 992},
    {"Tanzania", 255},
    {"Thailand", 66},
    {"The Netherlands", 31},
    {"Togo", 228},
    {"Tokelau", 690},
    {"Tonga", 676},
    {"Tunisia", 216},
    {"Turkey", 90},
    {"Turkmenistan", 993},
    {"Tuvalu (Ellice Islands)", 688},
    {"Uganda", 256},
    {"Ukraine", 380},
    {"United Arab Emirates", 971},
    {"United Kingdom", 44},
    {"United States of America", 1},
    {"Uruguay", 598},
    {"Uzbekistan", 998},
    {"Vanuatu", 678},
    {"Venezuela", 58},
    {"Vietnam", 84},
    {"Wallis and Futuna", 681},
    {"Yemen", 967},
    {"Zambia", 260},
    {"Zimbabwe", 263},
};

// One operator row of the service-centre list.
struct Operator
{
    const char* Name;
    const char* Number; // empty where no service-centre number is known
};

// The list shows these after a leading " ---" item, so item i+1 is row i. Names repeat, and an
// empty Number gives an item with no '+'.
constexpr Operator Operators[] = {
    {"A1 Austria", "+43 664 0501"},
    {"Connect ONE Austria", ""},
    {"T-mobil Austria", ""},
    {"tele.ring Austria", ""},
    {"E-Plus Germany", ""},
    {"O2 Germany", ""},
    {"T-Mobil Germany", ""},
    {"Vodafone Germany", "+49 1722270333"},
    {"Bouygues France", ""},
    {"Orange France", ""},
    {"Orange France", ""},
    {"Orange France", ""},
    {"SFR France", ""},
    {"MTN South Africa", ""},
    {"MTN (Prepaid) South Africa", ""},
    {"Vodacom South Africa", ""},
    {"Vodacom South Africa", ""},
    {"O2 UK", ""},
    {"Orange UK", ""},
    {"Orange UK", ""},
    {"T-Mobile UK", ""},
    {"Vodafone UK", ""},
    {"AT&T USA", ""},
    {"Cingular Wireless USA", ""},
    {"Cingular Wireless USA", ""},
    {"T-Mobile USA", ""},
    {"T-Mobile USA", ""},
    {"T-Mobile USA", ""},
    {"T-Mobile USA", ""},
};

} // namespace

QStringList CountryCodeItems()
{
    QStringList items;
    // Each name is padded to 33 columns before "+code", so "Germany" is followed by 26 blanks and
    // "+49". A longer name would not be cut, only followed directly by the '+'.
    for (const Country& c : Countries)
        items.append(QString::fromUtf8(c.Name).leftJustified(33, ' ') + "+" + QString::number(c.Code));
    return items;
}

QStringList SMSOperatorItems()
{
    // The leading " ---" item has no '+', so picking it yields an empty result.
    QStringList items{" ---"};
    for (const Operator& o : Operators) {
        const QString number = QString::fromLatin1(o.Number);
        // A known number goes at column 27 after the padded name. An unknown one leaves only the
        // name, which has no '+' to pick.
        items.append(number.isEmpty() ? QString::fromLatin1(o.Name)
                                      : QString::fromLatin1(o.Name).leftJustified(27, ' ') + number);
    }
    return items;
}

int CountryCodeDefaultIndex(int languageOffset)
{
    // Looks a name up by exact text; a name not in the table gives index 0.
    auto indexOf = [](const char* name) {
        const QString n = QString::fromUtf8(name);
        for (int i = 0; i < int(std::size(Countries)); ++i)
            if (QString::fromUtf8(Countries[i].Name) == n)
                return i;
        return 0;
    };
    // The country of a language's texts; the United Kingdom for any other.
    const std::pair<int, const char*> countries[] = {{0, "Germany"},
                                                     {20000, "France"},
                                                     {30000, "Spain"},
                                                     {40000, "Russia, Kazakhstan."},
                                                     {50000, "People's Republic of China"}};
    // Language offsets that are not listed fall back to the United Kingdom.
    for (const auto& [offset, name] : countries)
        if (offset == languageOffset)
            return indexOf(name);
    return indexOf("United Kingdom");
}

QByteArray CountryCodePickResult(const QString& countryItem)
{
    const qsizetype plus = countryItem.indexOf('+');
    // An item with no '+' gives an empty result, which ApplyCountryCodeSMSCPick treats as no pick.
    if (plus < 0)
        return {};
    // The '+' and up to four characters after it are taken, enough for the longest code of three
    // digits. For example, "Germany … +49" gives "I+49".
    return "I" + countryItem.mid(plus, 5).toLatin1();
}

QByteArray OperatorPickResult(const QString& operatorItem)
{
    QString s = operatorItem;
    // Every blank is removed before the search, so "+43 664 0501" gives "X+436640501".
    s.remove(' ');
    const qsizetype plus = s.indexOf('+');
    if (plus < 0)
        return {};
    return "X" + s.mid(plus).trimmed().toLatin1();
}

QByteArray ApplyCountryCodeSMSCPick(const QByteArray& text, const QByteArray& smscNo)
{
    // For a country code, a leading '0' of the trimmed text is replaced by the code; otherwise the
    // code and a blank go in front. For example, with "I+49", " 0171 123" becomes "+49171 123" and
    // "171" becomes "+49 171". An empty text gives "+49 ".
    if (smscNo.startsWith('I')) {
        const QByteArray code = smscNo.mid(1);
        const QByteArray t = TrimBytes(text);
        return t.startsWith('0') ? code + t.mid(1) : code + " " + t;
    }
    // An operator pick replaces the whole text with its number. Any other result, including an
    // empty one, leaves the text unchanged.
    if (smscNo.startsWith('X'))
        return smscNo.mid(1);
    return text;
}
