/*
 * Converts matrices and vectors between this library's types and Qt's, and writes matrices as text
 * or to the log. The text and log functions for matrix objects end in the versions taking a plain
 * array of 16 floats, read row by row.
 */
#include <orv/QtBridge.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>

namespace orv::qtBridge {

namespace {

// The 16 elements of q row by row.
void rowsOf(const QMatrix4x4 &q, float *out)
{
    for (int r = 0; r < 4; ++r) {
        // Goes through q(r, c) because Qt stores the matrix column by column: the y translation
        // q(1, 3) lands in out[7], while constData() has it at index 13.
        for (int c = 0; c < 4; ++c)
            out[4 * r + c] = q(r, c);
    }
}

void checkMatrix(const float *m)
{
    if (!m)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("m == NULL"));
}

} // namespace

QMatrix4x4 convert_matrix_from_orv(const Matrix4 &m)
{
    // This Qt constructor reads its 16 floats in row-major order.
    return QMatrix4x4(m.getElements());
}

Matrix4 convert_matrix_from_qt(const QMatrix4x4 &q)
{
    // constData() is column-major, unlike the array read by the constructor above, hence the
    // second argument.
    return Matrix4(q.constData(), true);
}

QVector3D convert_vector_from_orv(const Vector3 &v)
{
    return QVector3D(v.getX(), v.getY(), v.getZ());
}

Vector3 convert_vector_from_qt(const QVector3D &v)
{
    return Vector3(v.x(), v.y(), v.z());
}

QString toString(const float *m)
{
    checkMatrix(m);
    QString text;
    for (int r = 0; r < 4; ++r) {
        if (r > 0)
            text += QLatin1Char(' ');
        text += xprintF("[$ $ $ $]", formatFloat(m[4 * r]), formatFloat(m[4 * r + 1]),
                        formatFloat(m[4 * r + 2]), formatFloat(m[4 * r + 3]));
    }
    return text;
}

QString toString(const Matrix4 &m)
{
    return toString(m.getElements());
}

QString toString(const QMatrix4x4 &q)
{
    float rows[16];
    rowsOf(q, rows);
    return toString(rows);
}

void printMatrix4(unsigned int indent, const float *m)
{
    checkMatrix(m);
    for (int r = 0; r < 4; ++r)
        Logger::logFormatted<DEBUG>(indent, "[ $ $ $ $ ]", formatFloat(m[4 * r]),
                                    formatFloat(m[4 * r + 1]), formatFloat(m[4 * r + 2]),
                                    formatFloat(m[4 * r + 3]));
}

void printMatrix4(unsigned int indent, const Matrix4 &m)
{
    printMatrix4(indent, m.getElements());
}

void printMatrix4(unsigned int indent, const QMatrix4x4 &q)
{
    float rows[16];
    rowsOf(q, rows);
    printMatrix4(indent, rows);
}

} // namespace orv::qtBridge
