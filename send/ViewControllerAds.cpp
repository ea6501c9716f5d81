/*
 * Forwards the screen's consent and interstitial calls to m_ads, the ConsentAndInterstitials part
 * made in create. The screen keeps no ad state of its own.
 */
#include "send/ConsentAndInterstitials.h"
#include "send/ViewController.h"

namespace velomi::send {

void ViewController::startConsentFlow()
{
    m_ads->startConsentFlow();
}

void ViewController::loadFirstInterstitialIfNeeded()
{
    m_ads->loadFirstInterstitialIfNeeded();
}

void ViewController::loadInterstitial()
{
    m_ads->loadInterstitial();
}

const std::shared_ptr<InterstitialAd>& ViewController::loadedInterstitial() const
{
    return m_ads->loadedInterstitial();
}

bool ViewController::hasStartedInterstitials() const
{
    return m_ads->hasStarted();
}

void ViewController::presentInterstitial()
{
    m_ads->presentInterstitial();
}

} // namespace velomi::send
