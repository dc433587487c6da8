#pragma once

#include <orv/Matrix4.h>
#include <orv/Vector3.h>
#include <orv/kelvo_export.h>

#include <QMatrix4x4>
#include <QString>
#include <QVector3D>

// Conversions between the framework's math types and Qt's, keeping every element in its row and
// column, and texts of 4x4 matrices for diagnostics.
namespace orv::qtBridge {

ORV_KELVO_EXPORT QMatrix4x4 convert_matrix_from_orv(const Matrix4 &m);
ORV_KELVO_EXPORT Matrix4 convert_matrix_from_qt(const QMatrix4x4 &q);
ORV_KELVO_EXPORT QVector3D convert_vector_from_orv(const Vector3 &v);
ORV_KELVO_EXPORT Vector3 convert_vector_from_qt(const QVector3D &v);

// "[a b c d] [e f g h] ..." over the 16 floats in storage order.
ORV_KELVO_EXPORT QString toString(const float *m);
// Row by row.
ORV_KELVO_EXPORT QString toString(const Matrix4 &m);
ORV_KELVO_EXPORT QString toString(const QMatrix4x4 &q);

// Four DEBUG lines "[ a b c d ]" at the indentation.
ORV_KELVO_EXPORT void printMatrix4(unsigned int indent, const float *m);
ORV_KELVO_EXPORT void printMatrix4(unsigned int indent, const Matrix4 &m);
ORV_KELVO_EXPORT void printMatrix4(unsigned int indent, const QMatrix4x4 &q);

} // namespace orv::qtBridge
