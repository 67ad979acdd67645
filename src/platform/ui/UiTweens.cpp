/*
 * Fades a graphic's colour or a canvas group by tweening its alpha through a getter and a setter.
 * Both lambdas keep a raw pointer to the component, so it is put under TweenGuard before the tween
 * is made.
 */
#include "platform/ui/UiTweens.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenGuard.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace bumpfall {

Tween TweenFade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    TweenGuard::Protect(graphic.gameObject(), g);
    return TweenEngine::Instance()
        .To<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration)
        .SetTarget(g);
}

Tween TweenFade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* c = &group;
    TweenGuard::Protect(group.gameObject(), c);
    return TweenEngine::Instance()
        .To<float>([c] { return c->alpha; }, [c](float a) { c->alpha = a; }, endAlpha, duration)
        .SetTarget(c);
}

}  // namespace bumpfall
