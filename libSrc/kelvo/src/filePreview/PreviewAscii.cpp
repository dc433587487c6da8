#include <orv/PreviewAscii.h>

#include <QStringList>

namespace orv {

std::unordered_set<QString, QHashString> PreviewAscii::get_text_file_extensions()
{
    // 76 suffixes; md, dyn and ewp stand twice, the set holds each once.
    static const QStringList suffixes =
        QStringLiteral("txt c cc cs hxx h cpp hpp css html htm xml eml qml cmake doxygen cbp "
                       "filters md xhtml cfg ini bat cmd sh ses mes dyn sln eww ewp vcproj "
                       "vcxproj json user vssscc vsmdi vspscc int md dyn ewp testrunconfig xslt "
                       "manifest pkgdef rst dotsettings conf yaml list depend java kt py pro "
                       "properties pl jam v2 idx qbk docbook gold stl bdf nas pc gradle iml js "
                       "bas vb def ts log")
            .split(QLatin1Char(' '));
    return std::unordered_set<QString, QHashString>(suffixes.begin(), suffixes.end());
}

} // namespace orv
