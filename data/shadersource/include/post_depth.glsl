// Distance along the view axis of a depth buffer value, for a perspective projection with the given planes.
float linearDepth(float depth, float nearPlane, float farPlane) {
    float ndcDepth = depth * 2.0 - 1.0;
    return 2.0 * nearPlane * farPlane / (farPlane + nearPlane - ndcDepth * (farPlane - nearPlane));
}
